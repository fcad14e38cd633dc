#pragma once
// The start-up picture, shown full screen through a window until the menus exist.

#include "engine/sprite/sprite.h"
#include "ui/window.h"

class CSplashScreen : public TWindow {
 public:
  // Shows "splash/splash" from the global texture pool.
  CSplashScreen();
  void Draw() override;

 private:
  TSprite picture_;
};
