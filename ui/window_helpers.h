#pragma once
// One-line conveniences over the window tree and the window manager, for screens and
// scripts.

#include <string>

#include "engine/math/rect.h"

class TWindow;
class TWindowFader;

// The window becomes the last (topmost) child of its parent.
void BringWindowToFront(TWindow* window);
// CloseWindow: out of the tree now, deleted at the start of the next manager update.
void CloseWindowLater(TWindow* window);
// Opens the new window, then closes the old one.
void OpenAndCloseWindow(TWindow* newWindow, TWindow* oldWindow);
// A copy of the window's rectangle on the logical screen; an empty one for no window,
// which would otherwise be read through null.
TRect GetAbsoluteRect(const TWindow* window);
// The id of the fader's wrapped window named "popup", or "" when there is none (or it
// reports no id).
std::string GetActivePopupId(const TWindowFader* fader);
// The dialog check of a screen's update: the top-level fader on top is brought to the
// front; once it has faded out it is closed, and true is answered with its popup's
// result id in *result.
bool CloseFinishedTopFader(std::string* result);
