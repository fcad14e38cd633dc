/*
 * Builds a cooking step's two animators, one for the ingredient icon and one for the appliance,
 * and drives them from waiting to finished. Place creates both and has to run before there is
 * anything to draw. StartCooking then switches the phase, and Update counts the time and reports
 * the end to the order. Draw follows that phase, so the icon and the appliance are not shown
 * together. The order's patience stands still from the start of cooking to its end.
 */
#include "game/level/orders/proc_item.h"

#include <algorithm>
#include <cmath>

#include "anim/core/anim_function.h"
#include "anim/core/handle.h"
#include "anim/models/common_handle.h"
#include "anim/models/sprite_anim_model.h"
#include "anim/models/sprite_animated_model.h"
#include "engine/math/float_math.h"
#include "game/level/game.h"
#include "game/level/orders/order.h"
#include "game/level/orders/order_templates.h"

namespace {

// Start radius and step of the spiral for n pictures.
void SpiralFor(size_t n, float& r, float& d) {
  // The caller takes d off r after each picture, so three pictures sit at radii 20, 15 and 10, and
  // a single one sits in the centre.
  switch (n) {
    case 0:
    case 1: r = 0, d = 0; break;
    case 2: r = 10, d = 5; break;
    case 3: r = 20, d = 5; break;
    case 4: r = 28, d = 5; break;
    case 5: r = 25, d = 4; break;
    case 6: r = 27, d = 4; break;
    default: r = 40, d = 5; break;
  }
}

void SetVector(CAnimator& animator, const std::string& path, TVec2 value) {
  // A path without a vector handle is skipped silently.
  if (CVectorHandle* handle = AsVectorHandle(animator.GetHandle(path))) handle->SetValue(value);
}

}  // namespace

CProcIcon::CProcIcon(TTexturePool* pool, const std::vector<std::string>& types, const std::string& stepName, float px,
                     float py, float boxW, float boxH)
    : x_(px), y_(py), name_(stepName) {
  // About 0.293, the gap between the corner of an ellipse's bounding box and its 45° point, as a
  // share of the half axis. A 100 by 100 box gives an offset of 90 × 0.293, about 26.4 each way.
  const float inward = 1.0f - 1.0f / std::sqrt(2.0f);
  offset_ = TVec2((boxW / 2 + 40) * inward, (boxH / 2 + 40) * inward);
  animator_.SetTexturePool(pool);

  // "pos" moves every picture's own shift combinator; "scale" scales them all.
  auto* pos = new CCommonVectorHandle(&animator_, "pos");
  auto* scale = new CCommonFloatHandle(&animator_, "scale");
  scale->h.SetValue(1.0f);
  std::vector<CHandle*>& models = animator_.Models();
  models.push_back(pos);
  models.push_back(scale);

  float r = 0.0f, d = 0.0f;
  SpiralFor(types.size(), r, d);
  const size_t n = types.size();
  for (size_t i = 0; i < n; ++i) {
    const std::string& type = types[i];
    auto* picture = new CSpriteAnimModel(&animator_, type);
    animator_.Models().push_back(picture);
    picture->SetTexture("icons/" + type);
    const float pw = static_cast<float>(picture->GetWidth());
    const float ph = static_cast<float>(picture->GetHeight());
    // Shrinks but never enlarges: a 200 by 100 picture in a 100 by 100 box gets 0.5. A picture
    // without a size keeps 1, which avoids dividing by zero.
    const float fit = pw > 0 && ph > 0 ? std::min({boxW / pw, boxH / ph, 1.0f}) : 1.0f;

    // Place: "pos" + "_pos.mult" × the spiral's shift. Scale: "scale" × the fit
    // ("_scale.mult") × "_scale2.mult".
    auto* shift = new CCommonVectorShiftMultiplyModel(&animator_, type + "_pos");
    // The pictures share the full turn equally. With four, the first stands at (0, 28) and the
    // second, a quarter turn on, at (-23, 0).
    const float theta = -2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
    shift->shift.SetValue(TVec2(r * std::sin(theta), r * std::cos(theta)));
    shift->mult.SetValue(1.0f);
    radii_.push_back(r);
    r -= d;
    auto* fitScale = new CCommonFloatMultipleModel(&animator_, type + "_scale");
    fitScale->mult.SetValue(fit);
    auto* secondScale = new CCommonFloatMultipleModel(&animator_, type + "_scale2");
    secondScale->mult.SetValue(1.0f);
    animator_.Models().push_back(shift);
    animator_.Models().push_back(fitScale);
    animator_.Models().push_back(secondScale);
    shift->BindHandle(type + ".pos");
    fitScale->BindHandle(type + "_scale2.h");
    secondScale->BindHandle(type + ".scale");
    pos->BindHandle(type + "_pos.h");
    scale->BindHandle(type + "_scale.h");
  }
  CAnimator::MoveCommonHandlesToFront(animator_.Models());
  // The combinators that read "pos" and "scale" must run after them.
  std::stable_partition(animator_.Models().begin(), animator_.Models().end(),
                        [](CHandle* m) { return m->HasName("pos") || m->HasName("scale"); });

  CAnimator::CAnim* glow = animator_.AddAnimation("glow");
  if (auto* pulse = CastByTag<CAnimFunction1D>(glow->AddFunction("1d", "pulse"))) {
    // The pulse drives the shared scale, so it multiplies each picture's fit: one fitted at 0.5
    // swings between 0.5 and 0.65. The first and last keys are equal, so the cycle repeats without
    // a jump.
    pulse->SetTargetPath("scale.h");
    pulse->cycle = true;
    pulse->spline.AddPoint(0.0f, 1.0f);
    pulse->spline.AddPoint(0.375f, 1.3f);
    pulse->spline.AddPoint(0.75f, 1.0f);
  }
  animator_.SetAnimation("glow");
  RestorePos();
}

void CProcIcon::SetPos(float px, float py) { SetVector(animator_, "pos.h", TVec2(px, py)); }

// Both positions shift by the same amount, so an icon hanging on the cursor is not thrown back to
// its card, and RestorePos still finds the card where it has moved to.
void CProcIcon::MoveBy(float dx, float dy) {
  x_ += dx, y_ += dy;
  const TVec2 shown = animator_.GetHandleVector("pos.h");
  SetPos(shown.x + dx, shown.y + dy);
}

void CProcIcon::RestorePos() {
  SetPos(x_, y_);
  // A zero step carries the position through to the pictures without advancing the glow.
  animator_.Update(0.0f);
}

Proc::Proc(const CTemplate_Proc& source, COrder* owner) : Item(source.name, owner), types(source.types), time(source.time) {}

Proc::~Proc() = default;

// The icon and the appliance have separate positions. A second call rebuilds both animators and
// zeroes the clock, but leaves phase and started as they were.
void Proc::Place(float iconX, float iconY, float px, float py) {
  x = px, y = py;
  animator_ = std::make_unique<CAnimator>();
  animator_->SetTexturePool(order ? order->GetPool() : nullptr);
  animator_->Load("anim/process.xml", true);
  if (auto* picture = CastByTag<CSpriteAnimatedModel>(animator_->GetModel("proc"))) picture->LoadFrames("anim/" + name + ".xml");
  SetVector(*animator_, "pos.h", TVec2(x, y));
  // The size has to be read before the icon is built, since the icon fits its pictures into w by
  // h.
  const TVec2 size = animator_->GetHandleVector("size");
  w = size.x, h = size.y;
  icon_ = std::make_unique<CProcIcon>(order ? order->GetPool() : nullptr, types, name, iconX, iconY, w, h);
  animator_->Update(0.0f);
  total = 0.0f;
  iconPos_ = TVec2(iconX, iconY);
}

// A wrong appliance changes nothing. The clock runs only while the step is active, so Show is
// needed as well.
bool Proc::StartCooking(const std::string& appliance) {
  if (appliance != name) return false;
  phase = kCooking;
  started = true;
  if (order) order->patienceRunning = false;
  total = 0.0f;
  if (animator_ && animator_->GetCurrentAnimationName() != "default")
    animator_->SetAnimation(name == "grater" ? "default_cut" : "default");
  return true;
}

void Proc::Hover(bool over) {
  if (!animator_) return;
  const char* animation = over ? "on_mouse_move" : "on_mouse_leave";
  // Repeated calls with the same answer let the running animation play on instead of restarting
  // it.
  if (animator_->GetCurrentAnimationName() != animation) animator_->SetAnimation(animation);
}

void Proc::Show() {
  active = true;
  if (animator_ && animator_->GetCurrentAnimationName() != "init") {
    animator_->SetAnimation("init");
    total = 0.0f;
  }
}

// The pop-up clears iconVisible while it carries the icon, because it draws the icon itself.
void Proc::Draw() {
  if (!active) return;
  if (phase != kNotStarted) {
    if (animator_) animator_->Draw();
  } else if (iconVisible && icon_) {
    icon_->GetAnimator().Draw();
  }
}

void Proc::Update(float dt) {
  if (!active) return;
  if (phase == kNotStarted && icon_) icon_->GetAnimator().Update(dt);
  if (phase == kCooking) {
    total += dt;
    auto* progress = animator_ ? CastByTag<CSpriteAnimatedModel>(animator_->GetModel("progress")) : nullptr;
    // No frame at zero time (÷0), and the last frame held: past the step's time the frame
    // ran past the end of the list.
    if (progress && time > 0) {
      // With 20 frames and a time of 4, a total of 1 gives frame 5; a total of 4 gives 20, which
      // is held at 19.
      const float frame = std::floor(total * static_cast<float>(progress->GetFrameCount()) / static_cast<float>(time));
      progress->curr_frame.SetValue(std::min(frame, static_cast<float>(progress->GetFrameCount()) - 1.0f));
    }
    if (animator_) animator_->Update(dt);
    if (total > static_cast<float>(time)) {
      if (order) order->patienceRunning = true;
      // Takes back the increment the pop-up made when this step was started.
      if (CGame* game = order ? order->GetGame() : nullptr) --game->GetStreaks().b;
      if (animator_) {
        if (CFloatHandle* state = AsFloatHandle(animator_->GetHandle("proc.state"))) state->SetValue(0.0f);
      }
      done = true;
      // Cleared before the order is told, so later updates return at the top and the ending does
      // not run twice.
      active = false;
      if (order) order->UpdateCooking();
    }
  }
  if (animator_) animator_->Update(dt);
}

void Proc::MoveBy(float dx, float dy) {
  x += dx, y += dy;
  iconPos_ = iconPos_ + TVec2(dx, dy);
  if (icon_) icon_->MoveBy(dx, dy);
  if (animator_) {
    // Shifts the handle's current value, not x and y, so any displacement it has is kept.
    if (CVectorHandle* pos = AsVectorHandle(animator_->GetHandle("pos.h"))) pos->SetValue(pos->GetValue() + TVec2(dx, dy));
  }
}
