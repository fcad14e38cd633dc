#pragma once
// The day's results until the results dialog is installed: the money earned against the
// goal on a small card; a click anywhere on it closes its fader.

#include <string>

#include "game/level/day_makers.h"
#include "ui/popup_window.h"
#include "ui/window.h"

class TTexturePool;

class CLeastResults : public TPopupWindow {
 public:
  KV_CLASS_TAG(CLeastResults, TPopupWindow)

  CLeastResults(const std::string& popupId, const TDayResults& results, TTexturePool* pool);

  std::string GetPopupId() const override { return popupId_; }
  bool OnMouseDown(const TPoint& point) override;

 private:
  std::string popupId_;
};
