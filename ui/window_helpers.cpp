#include "ui/window_helpers.h"

#include "ui/popup_window.h"
#include "ui/window.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

// The helpers take what a search answers, which may be null: nothing to read then.
void BringWindowToFront(TWindow* window) {
  if (window) window->BringToFront();
}

void CloseWindowLater(TWindow* window) { CloseWindow(window); }

void OpenAndCloseWindow(TWindow* newWindow, TWindow* oldWindow) {
  OpenWindow(newWindow);
  CloseWindow(oldWindow);
}

TRect GetAbsoluteRect(const TWindow* window) { return window ? window->GetAbsRect() : TRect(); }

std::string GetActivePopupId(const TWindowFader* fader) {
  // A null fader, or a window named "popup" that is no pop-up, has no id to read.
  if (!fader) return std::string();
  const auto* popup = CastByTag<TPopupWindow>(fader->FindWindow("popup"));
  return popup ? popup->GetPopupId() : std::string();
}

bool CloseFinishedTopFader(std::string* result) {
  auto* fader = CastByTag<TWindowFader>(GetTopFader());
  if (!fader) return false;
  fader->BringToFront();
  if (!fader->IsFinished()) return false;
  if (result) *result = GetActivePopupId(fader);
  CloseWindow(fader);
  return true;
}
