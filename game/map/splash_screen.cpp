/*
 * Draws the start picture beneath the window's own contents and, on Enter, hands this screen to
 * the day host along with a factory for a new one.
 */
#include "game/map/splash_screen.h"

#include "game/map/least_day_host.h"

CSplashScreen::CSplashScreen() {
  SetName("splash");
  picture_.SetTextureByName("splash/splash");
  picture_.SetCentre(0, 0);
  picture_.UpdateTransform();
}

void CSplashScreen::Draw() {
  picture_.Draw();
  TWindow::Draw();
}

bool CSplashScreen::OnKey(int32_t code) {
  constexpr int32_t kEnter = 13;
  if (code != kEnter) return false;
  GetLeastDayHost()->StartFrom(this, [] { return new CSplashScreen; });
  return true;
}
