#pragma once
// Named animated mouse cursors drawn by the window manager over every window, the
// system arrow, and the mouse block.

#include <string>

class CAnimator;

// Loads an animation file as the cursor of that name (replacing an earlier one) and
// starts its "default" animation.
void LoadCursor(const std::string& file, const std::string& name);
// "none" hides every cursor; "default" shows the system arrow; another loaded name
// becomes the custom cursor at the last mouse position. Unknown names change nothing.
void SetCursor(const std::string& name);
// The custom cursor's name, else "default" while the system arrow shows, else "none".
std::string GetCursor();
// Places the custom cursor's top-left corner at the point (x at most 1020, y at most 764).
void SetCursorPos(int x, int y);

// Drops mouse input and hides and freezes the cursor until UnblockMouse.
void BlockMouse();
void UnblockMouse();
bool IsMouseBlocked();
// The animator of the cursor made current last, or null.
CAnimator* GetCursorAnimator();

// Called by the window manager.
void InitCursors();
void ShutdownCursors();
void StoreCursorPosition(int x, int y);
// The last mouse position the manager stored, on the logical screen.
void GetCursorPosition(int* x, int* y);
void UpdateCursor(float dt);
void DrawCursor();
