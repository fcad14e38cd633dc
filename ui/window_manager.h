#pragma once
// The window manager: the root of the window tree. It owns the top-level windows
// (screens, pop-up faders, switches, loaders), updates and draws them each frame,
// deletes closed windows one update later, gives an exclusive fader all updates and
// input while one runs, and turns device-pixel mouse input into logical-screen points.

#include <vector>

#include "ui/window.h"

struct TInputEvent;

class TWindowManager : public TWindow {
 public:
  ~TWindowManager() override;
  // Cursor animation, deferred deletion, then the exclusive fader alone or every
  // top-level window.
  void Update(float dt) override;
  // Every top-level window's tree, then the cursor over everything.
  void Draw() override;
  void DrawOver() override;
};

// Null before InitWindows and after ShutdownWindows.
TWindowManager* GetWindowManager();
void InitWindows();
// Deletes the cursors, every top-level window and the manager, then settles the
// profile's save state.
void ShutdownWindows();
// Runs once the windows of this run are gone (on both shutdown paths), so that what
// only windows use (a popup texture pool) goes with them. Adding a hook twice keeps one.
void AddWindowsShutdownHook(void (*hook)());
// The same deletions with nothing saved or settled: the fatal crash path.
void DiscardWindows();
// True while shutdown or the crash path deletes the windows.
bool IsDiscardingWindows();

// Lists the window (once) and shows it on top; a listed window only becomes a child of
// the manager again (a suspended one comes back on top).
void OpenWindow(TWindow* window);
// Out of the tree and the list at once; deleted at the start of the next update.
// Closing a window twice deletes it once.
void CloseWindow(TWindow* window);
// Out of the tree and the list; the caller owns it from then on.
void DetachWindow(TWindow* window);
// Out of the tree but still listed (and owned); OpenWindow shows it again.
void SuspendWindow(TWindow* window);
void ReplaceWindow(TWindow* newWindow, TWindow* oldWindow, bool close);
// Every opened top-level window, in order of first opening.
const std::vector<TWindow*>& TopLevelWindows();
// True while the manager owns the window: listed, closed and waiting for deletion, or
// not yet deleted by a shutdown under way.
bool IsHeldByWindowManager(const TWindow* window);
// The last listed window that is not a fader, or null.
TWindow* GetTopWindow();
// The same below the last listed window, or null.
TWindow* GetPrevTopWindow();
// The last listed window when it is a fader, else null.
TWindow* GetTopFader();

// While set, only this fader is updated and it receives all input.
TWindow* GetExclusiveWindow();
void SetExclusiveWindow(TWindow* window);

// Mouse points from device pixels to the logical screen (through the letterbox), the
// cursor follows moves, and the event goes to the exclusive window or to root.
bool DispatchInput(const TInputEvent& event, TWindow* root);

// A screen switch or loader is running.
void SetSwitchingFlag(bool switching);
bool GetSwitchingFlag();

// Installs the window manager as the engine's window layer.
void InstallWindowManagerLayer();
