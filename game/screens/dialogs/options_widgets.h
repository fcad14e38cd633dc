#pragma once
// The widgets of the options dialog. Each is an animator of its own, placed through
// its handle "pos.h", drawn and fed the mouse by the dialog, and reports a change as
// one message: its name, ":" and the value ("%3.1f" of a slider's fraction, "on" or
// "off" of a check box).

#include <functional>
#include <string>

#include "anim/core/animator.h"
#include "engine/math/rect.h"

using TWidgetCallback = std::function<bool(const std::string&)>;

class COptionsSlider : public CAnimator {
 public:
  // "effects/slider.xml": the knob of the name ("music" or "volume") shown, the caption
  // localised, everything at (x, y).
  COptionsSlider(const std::string& name, TWidgetCallback callback, float x, float y);

  // The knob and "slider.degree" at the fraction (not reported).
  void SetValue(float value);
  // A press on the knob starts a drag; a move while dragging follows the point within
  // the track and reports the fraction; a release ends the drag.
  void OnMouseDown(const TPoint& point);
  void OnMouseMove(const TPoint& point);
  void OnMouseUp(const TPoint& point);

  const std::string& GetName() const { return name_; }
  bool IsDragging() const { return dragging_; }
  // The track's centre and width, the knob's centre.
  TVec2 TrackCentre() const;
  float TrackWidth() const;
  TVec2 KnobCentre() const;

 private:
  std::string name_;
  TWidgetCallback callback_;
  bool dragging_ = false;
};

class COptionsCheckBox : public CAnimator {
 public:
  // "effects/checkbox.xml" at (x, y) with the localised name as its caption; unchecked.
  COptionsCheckBox(const std::string& name, TWidgetCallback callback, float x, float y);

  // Sets the tick without a message.
  void SetChecked(bool checked);
  bool IsChecked() const { return checked_; }
  // A click on the box or on its caption (up to 7.5 box widths right of the box's
  // centre) toggles the box and reports it. True when the point was in reach.
  bool OnMouseDown(const TPoint& point);

  const std::string& GetName() const { return name_; }

 private:
  std::string name_;
  TWidgetCallback callback_;
  bool checked_ = false;
};
