/*
 * Builds a talk bubble around a text model that the game keeps and shares. The constructor's order
 * matters: the words are added and measured, the point is clamped with that size, and only then
 * are the keys of "activate" rewritten and the animation started. From then on Update watches the
 * ingredient and switches to "fast_hide" when the hint is no longer wanted.
 */
#include "game/level/ingr_hint.h"

#include <algorithm>

#include "anim/core/anim_function.h"
#include "anim/core/spline.h"
#include "anim/models/common_handle.h"
#include "anim/models/text_model.h"
#include "game/level/game.h"
#include "game/world/effects/bind_named_handle.h"
#include "game/world/effects/entity_hint.h"

// A bubble 200 wide asked for at x 50 moves to 120, and one at x 760 to 670. If it is too wide for
// the range, the upper limit wins because min is applied last.
TPoint ClampIngredientBubble(TPoint at, int32_t w, int32_t h) {
  at.x = std::min(std::max(at.x, 20 + w / 2), 770 - w / 2);
  at.y = std::min(std::max(at.y, 20 + h / 2), 750 - h / 2);
  return at;
}

CIngrHint::CIngrHint(CGame* owner, CIngridient* ingredient, const std::string& text, int x, int y)
    : CTalk<CGame>(owner, "effects/ingr_message.xml"), text_(text), ingredient_(ingredient) {
  CText* model = owner->SetHintText(text, "hint");
  if (model) animator_->Models().push_back(model);
  // Any vector combinator: a shifting one lifts the words with their bubble.
  if (auto* pos = CastByTag<CCommonHandle<CVectorHandle>>(animator_->GetModel("pos")))
    BindNamedHandle(*pos, "text.pos");
  if (auto* trans = CastByTag<CCommonFloatHandle>(animator_->GetModel("entry_trans")))
    BindNamedHandle(*trans, "text.trans");
  // The size of the words as rendered (a text model answers its own size with 0).
  size_ = model ? TPoint(EvenUp(model->Style().measuredWidth), EvenUp(model->Style().measuredHeight)) : TPoint(0, 0);
  point_ = ClampIngredientBubble(TPoint(x, y), size_.x, size_.y);
  if (CAnimator::CAnim* activate = animator_->GetAnimation("activate")) {
    if (auto* sizes = CastByTag<CAnimFunction2D>(activate->GetFunction("sizes"))) {
      EditSplineKeys(sizes->spline, [&](std::vector<TSplineKey<TVec2>>& keys) {
        // Key 1 has the full height at no width and key 2 the full size, so the bubble unfolds
        // sideways to fit its words.
        if (keys.size() > 2) {
          keys[1].val = TVec2(0.0f, float(size_.y));
          keys[2].val = TVec2(float(size_.x), float(size_.y));
        }
      });
    }
  }
  if (CVectorHandle* pos = AsVectorHandle(animator_->GetHandle("pos.h")))
    pos->SetValue(TVec2(float(point_.x), float(point_.y)));
  animator_->SetAnimation("activate");
  Update(0.0f);
}

void CIngrHint::Update(float dt) {
  CTalk<CGame>::Update(dt);
  const bool wanted = ingredient_.IsSet() && ingredient_->hintShown;
  // State 2 and a running "fast_hide" are left alone; otherwise the hiding would start again on
  // each update.
  if (!wanted && animator_->GetHandleFloat("state") != 2.0f && animator_->GetCurrentAnimationName() != "fast_hide")
    animator_->SetAnimation("fast_hide");
}
