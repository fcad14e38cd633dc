#pragma once
// What a pop-up dialog reports when its fader closes: the id it was created with. The
// window a fader wraps under the name "popup" implements it.

#include <string>

class IPopupId {
 public:
  virtual ~IPopupId() = default;
  virtual std::string GetPopupId() const = 0;
};
