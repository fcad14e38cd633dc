#pragma once
// The least pop-up: an invisible dialog that only carries its result name, so that a
// fader around it closes on the next click and reports that name. The quest's message
// and completion windows use it until the real dialogs are installed.

#include <string>

#include "ui/popup_window.h"
#include "ui/window.h"

class CLeastPopup : public TPopupWindow {
 public:
  // Without an area of its own it takes no click: the fader hides on the first one.
  explicit CLeastPopup(std::string resultName) : resultName_(std::move(resultName)) {
    SetName("popup");
    SetRect(TRect(0, 0, 0, 0));
  }
  std::string GetPopupId() const override { return resultName_; }

 private:
  std::string resultName_;
};
