/*
 * Flies a picked bonus to an order with the flight set up by CPickEffect, then changes the order
 * as a whole instead of filling one item. Update follows the order's dish, and on landing calls
 * ApplyTo once, which the kinds override to choose what the bonus does. Start also replaces the
 * burst's texture with a copy of the bonus's own picture.
 */
#include "game/level/effects/pick_bonus_effect.h"

#include <algorithm>

#include "anim/core/anim_function.h"
#include "engine/sound/play_sound.h"
#include "engine/sound/sound_handle.h"

namespace {
const char* const kPickOrderFile = "effects/pick_order.xml";
const char* const kCandySound = "sounds/pick_candy.ogg";

TVec2 DishOf(COrder* order) { return order ? order->GetBurgerPos() : TVec2(); }
}  // namespace

TFrameSquare RightFrameSquare(const TRect& strip) {
  TFrameSquare square;
  // A strip from 0 to 100, 80 high, gives the frame 50 to 100. The side is then 80, and the 50
  // wide frame sits at atX = 15, atY = 0.
  square.frame = TRect(strip.left + (strip.right - strip.left) / 2, strip.top, strip.right, strip.bottom);
  const int32_t width = square.frame.right - square.frame.left, height = square.frame.bottom - square.frame.top;
  square.side = std::max(width, height);
  square.atX = (square.side - width) / 2;
  square.atY = (square.side - height) / 2;
  return square;
}

TSafePointer<TTexture*> RightFrameSquareTexture(const TSafePointer<TTexture*>& texture, const TRect& strip) {
  const TFrameSquare square = RightFrameSquare(strip);
  return CopyToTexture(texture, square.frame, square.side, square.side, square.atX, square.atY);
}

CPickBonusEffect::CPickBonusEffect(CIngridient* picked, CGame* owner, const std::string& file, COrder* order,
                                   TVec2 target)
    : CPickEffect(picked, nullptr, owner, file, 0, order, target.x, target.y) {}

void CPickBonusEffect::Start() {
  // The base constructor has already stored the picture and found the particle systems that the
  // lines below use.
  CPickEffect::Start();
  explosionTexture_ = RightFrameSquareTexture(itemTexture_, image_);
  // No copy without a device: the burst keeps its own texture rather than take an empty one.
  if (!explosionTexture_.IsNull()) SetParticleTexture(systems_[TPickSystems::kExplosion], explosionTexture_);
}

void CPickBonusEffect::ApplyTo(COrder& order) {
  // noFill holds back only the filling; the cooking state is still brought up to date.
  if (!noFill) order.FillAllItems();
  order.UpdateCooking();
}

void CPickBonusEffect::Update(float dt) {
  animator_.Update(dt);
  COrder* order = order_.Get();
  if (!order) {
    finished_ = true;
    return;
  }
  // Kinds that return false here fly on to a served order, and end early only when the order
  // itself is gone.
  if (EndsWhenOrderLeaves() && IsServed(order->GetStateValue())) {
    finished_ = true;
    return;
  }
  // The dish can move with its order, so the end of the path is set again at each step of the
  // flight.
  if (PathRunning()) SetTargetPoint(order->GetBurgerPos());
  if (!arrived_ && !PathRunning()) {
    arrived_ = true;
    ApplyTo(*order);
  }
  if (arrived_ && !finished_ && systems_.Empty()) finished_ = true;
}

CPickOrderEffect::CPickOrderEffect(CGame* owner, CIngridient* picked, COrder* order)
    : CPickBonusEffect(picked, owner, kPickOrderFile, order, DishOf(order)) {
  // Set at launch, not on landing: the order counts as bonus-filled while the picture is still in
  // the air.
  if (order) order->bonusFilled = true;
}

CPickMoneyEffect::CPickMoneyEffect(CGame* owner, CIngridient* picked)
    : CPickBonusEffect(picked, owner, kPickOrderFile, nullptr, TVec2(kTargetX, kTargetY)) {}

CPickPrizeEffect::CPickPrizeEffect(CGame* owner, CIngridient* picked, COrder* order)
    : CPickBonusEffect(picked, owner, kPickOrderFile, order, DishOf(order)), sound_(PlayOneShotSound(kCandySound)) {}

void CPickPrizeEffect::ApplyTo(COrder& order) {
  if (!noFill) order.FillIngredients();
  order.UpdateCooking();
}

CPickCandyEffect::CPickCandyEffect(CGame* owner, CIngridient* picked, COrder* order)
    : CPickBonusEffect(picked, owner, kPickOrderFile, order, DishOf(order)), sound_(PlayOneShotSound(kCandySound)) {}

void CPickCandyEffect::ApplyTo(COrder& order) {
  // Only the hearts change, so no cooking update follows.
  if (!noFill) order.ResetHearts();
}
