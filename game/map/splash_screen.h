#pragma once
// The start-up picture, shown full screen through a window until the menus exist. Enter
// plays the first restaurant's days.

#include "engine/sprite/sprite.h"
#include "ui/window.h"

class CSplashScreen : public TWindow {
 public:
  // Shows "splash/splash" from the global texture pool.
  CSplashScreen();
  void Draw() override;
  bool OnKey(int32_t code) override;

 private:
  TSprite picture_;
};
