#pragma once
// The first screen: the splash pictures of the working folder ("fsdata/splash2.png",
// then 1, 3, 4 ...) and then the logo pictures ("logo/1.png", 2 ...), each filling the
// screen through "go" of "effects/logo.xml"; after the last one the main menu takes its
// place. Clicks are swallowed: the pictures cannot be skipped. The menus' resources
// load in slices of its frames.

#include <string>

#include "ui/window.h"

class Logo : public TWindow {
 public:
  KV_CLASS_TAG(Logo, TWindow)

  // Opens itself as a top-level window.
  Logo();

  void Draw() override;
  // The animator; once the current picture's animation has ended, the next picture.
  void Update(float dt) override;
  bool OnMouseDown(const TPoint&) override { return true; }

  int Step() const { return step_; }
  // The picture on screen, empty before the first.
  const std::string& CurrentPicture() const { return picture_; }

 private:
  void NextPicture();
  // Shows the picture when it loads.
  bool Show(const std::string& name);
  // The splash is done: the main menu opens in its place and plays its introduction.
  void OpenMainMenu();

  int step_ = 0;
  bool splash_ = true;
  int updates_ = 0;  // counted up to the first frame that loads resources
  std::string picture_;
};
