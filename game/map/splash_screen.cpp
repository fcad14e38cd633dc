#include "game/map/splash_screen.h"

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
