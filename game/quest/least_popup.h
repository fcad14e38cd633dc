#pragma once
// The least pop-up: an invisible dialog that only carries its result name, so that a
// fader around it closes on the next click and reports that name. The quest's message
// and completion windows use it until the real dialogs are installed.

#include <string>

#include "ui/popup_id.h"
#include "ui/window.h"

class CLeastPopup : public TWindow, public IPopupId {
 public:
  explicit CLeastPopup(std::string resultName) : resultName_(std::move(resultName)) { SetName("popup"); }
  std::string GetPopupId() const override { return resultName_; }
  // Takes no click: the fader hides on the first one.
  bool HitTest(const TPoint&) const override { return false; }

 private:
  std::string resultName_;
};
