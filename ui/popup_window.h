#pragma once
// A window that reports, when its fader closes, the id it was created with. The window
// a fader wraps under the name "popup" is one; it is found by its class tag.

#include <string>

#include "ui/window.h"

class TPopupWindow : public TWindow {
 public:
  KV_CLASS_TAG(TPopupWindow, TWindow)

  virtual std::string GetPopupId() const = 0;
};
