/*
 * Loads one of two effects by kind, places it at screen size and then shifts it upwards. Its
 * destructor switches to the closing animation.
 */
#include "game/screens/dialogs/complete_window.h"

#include "anim/core/engine_access.h"
#include "engine/math/logical_screen.h"
#include "ui/cursors.h"

CCompleteWindow::CCompleteWindow(const std::string& kind) : kind_(kind) { SetCursor("default"); }

CCompleteWindow::~CCompleteWindow() {
  if (GetAnimator().GetAnimation("hide")) GetAnimator().SetAnimation("hide");
  // A zero step applies the animation just set without letting time pass.
  GetAnimator().Update(0.0f);
}

void CCompleteWindow::Build() {
  GetAnimator().SetTexturePool(GlobalTexturePool());
  // Any kind other than "quest" gets the location effect.
  GetAnimator().Load(kind_ == "quest" ? "effects/complete_window_quest.xml" : "effects/complete_window_location.xml",
                     false);
  if (GetAnimator().GetAnimation("show")) GetAnimator().SetAnimation("show");
}

void CCompleteWindow::Show(TWindowFader* fader, const std::string& name) {
  Build();
  PlaceButtons(fader, name, kScreenWidth, kScreenHeight);
  const TRect rect = GetRect();
  // Top and bottom move together, so the height stays the same.
  SetRect(TRect(rect.left, rect.top - 75, rect.right, rect.bottom - 75));
  UpdateRect();
}
