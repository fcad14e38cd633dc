/*
 * Turns mouse points into slider fractions and check box states, and reports them through a
 * callback. The name given to a widget starts its messages and, for a slider, also picks the
 * knob's model and handles. A press decides whether a drag is on, and moves count only while it
 * is. After handles are written the animator is updated with zero time, so nothing advances.
 */
#include "game/screens/dialogs/options_widgets.h"

#include <cstdio>

#include "anim/core/engine_access.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "ui/model_bridge.h"

namespace {

void SetVector(CAnimator& animator, const std::string& path, const TVec2& value) {
  // Without a vector handle at the path the write is skipped.
  if (CVectorHandle* handle = AsVectorHandle(animator.GetHandle(path))) handle->SetValue(value);
}

void SetFloat(CAnimator& animator, const std::string& path, float value) {
  if (CFloatHandle* handle = AsFloatHandle(animator.GetHandle(path))) handle->SetValue(value);
}

void SetCaption(CAnimator& animator, const std::string& textId) {
  if (auto* text = CastByTag<CText>(animator.GetModel("text"))) text->SetText(Localize(textId));
}

}  // namespace

COptionsSlider::COptionsSlider(const std::string& name, TWidgetCallback callback, float x, float y)
    : name_(name), callback_(std::move(callback)) {
  SetTexturePool(GlobalTexturePool());
  Load("effects/slider.xml", false);
  SetFloat(*this, name + ".trans", 1.0f);
  // Both knobs start at (x, y) whatever the name; SetValue then puts the named one on the track.
  for (const char* path : {"pos.h", "music.pos", "volume.pos"}) SetVector(*this, path, TVec2(x, y));
  SetCaption(*this, name == "volume" ? "sfxlevel" : "musiclevel");
  Update(0.0f);
}

TVec2 COptionsSlider::TrackCentre() const { return GetHandleVector("slider_back.pos"); }

float COptionsSlider::TrackWidth() const { return SpriteModelSize(GetModel("slider_back")).x; }

TVec2 COptionsSlider::KnobCentre() const { return GetHandleVector(name_ + ".pos"); }

void COptionsSlider::SetValue(float value) {
  const TVec2 track = TrackCentre();
  const float w = TrackWidth();
  SetFloat(*this, "slider.degree", value);
  // With a track centred at 200 and 100 wide, 0 puts the knob at 150, 0.25 at 175 and 1 at 250.
  // The value is not clamped here, so the caller keeps it within 0 to 1.
  SetVector(*this, name_ + ".pos", TVec2(track.x - w / 2.0f + w * value, track.y));
  Update(0.0f);
}

void COptionsSlider::OnMouseDown(const TPoint& point) {
  const TVec2 knob = KnobCentre();
  const TVec2 size = SpriteModelSize(GetModel(name_));
  const auto left = static_cast<int32_t>(knob.x - size.x / 2.0f);
  const auto right = static_cast<int32_t>(knob.x + size.x / 2.0f);
  const auto top = static_cast<int32_t>(knob.y - size.y / 2.0f);
  const auto bottom = static_cast<int32_t>(knob.y + size.y / 2.0f);
  // Right and bottom edges are outside: a knob at 50.5, 20 wide, is hit from 40 to 59. A press
  // elsewhere clears the flag.
  dragging_ = point.x >= left && point.x < right && point.y >= top && point.y < bottom;
}

void COptionsSlider::OnMouseMove(const TPoint& point) {
  if (!dragging_) return;
  const TVec2 track = TrackCentre();
  const float w = TrackWidth();
  const auto left = static_cast<int32_t>(track.x - w / 2.0f);
  const int32_t span = static_cast<int32_t>(track.x + w / 2.0f) - left;
  if (span <= 0) return;  // a track of no width (damaged file): the fraction would divide by zero
  const float fraction = static_cast<float>(point.x - left) / static_cast<float>(span);
  // A point past either end is ignored, not clamped: the knob stays at the last point taken and
  // the drag goes on.
  if (fraction < 0.0f || fraction > 1.0f) return;
  SetVector(*this, name_ + ".pos", TVec2(static_cast<float>(point.x), track.y));
  SetFloat(*this, "slider.degree", fraction);
  Update(0.0f);
  char value[32];
  // The knob keeps the exact fraction, while the message carries one decimal: 0.37 goes out as
  // 0.4.
  std::snprintf(value, sizeof value, "%3.1f", fraction);
  if (callback_) callback_(name_ + ":" + value);
}

void COptionsSlider::OnMouseUp(const TPoint&) { dragging_ = false; }

COptionsCheckBox::COptionsCheckBox(const std::string& name, TWidgetCallback callback, float x, float y)
    : name_(name), callback_(std::move(callback)) {
  SetTexturePool(GlobalTexturePool());
  Load("effects/checkbox.xml", false);
  SetVector(*this, "pos.h", TVec2(x, y));
  SetCaption(*this, name);
  Update(0.0f);
}

void COptionsCheckBox::SetChecked(bool checked) {
  checked_ = checked;
  SetFloat(*this, "check.trans", checked ? 1.0f : 0.0f);
  Update(0.0f);
}

bool COptionsCheckBox::OnMouseDown(const TPoint& point) {
  const TVec2 centre = GetHandleVector("check.pos");
  const TVec2 size = SpriteModelSize(GetModel("check"));
  const auto left = static_cast<int32_t>(centre.x - size.x / 2.0f);
  // A box centred at 100 and 20 wide reacts from 90 up to, but not including, 250.
  const auto right = static_cast<int32_t>(centre.x + 7.5f * size.x);
  const auto top = static_cast<int32_t>(centre.y - size.y / 2.0f);
  const auto bottom = static_cast<int32_t>(centre.y + size.y / 2.0f);
  if (point.x < left || point.x >= right || point.y < top || point.y >= bottom) return false;
  // The state changes before the message goes out, so the callback may still set it back through
  // SetChecked, which sends nothing.
  SetChecked(!checked_);
  if (callback_) callback_(name_ + (checked_ ? ":on" : ":off"));
  return true;
}
