/*
 * Fills an animation with a localised text, sizes the bubble to it and starts "show". The order
 * matters: the size is read after the text is set, and both positions depend on the height.
 * Nothing here raises the finished flag.
 */
#include "game/world/effects/item_hint.h"

#include "anim/core/handle.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "game/world/effects/entity_hint.h"

namespace {

void SetFloat(CAnimator& animator, const char* path, float value) {
  if (CFloatHandle* handle = AsFloatHandle(animator.GetHandle(path))) handle->SetValue(value);
}

}  // namespace

CItemHint::CItemHint(const std::string& textId, TTexturePool* pool, int32_t x, int32_t y) {
  animator_.SetTexturePool(pool);
  animator_.Load("effects/item_hint.xml", false);
  auto* text = CastByTag<CText>(animator_.GetModel("bubble_text"));
  if (text) text->SetText(Localize(textId));
  // The size of the words as rendered: the bubble is cut to them.
  const int32_t w = text ? EvenUp(text->Style().measuredWidth) : 0;
  const int32_t h = text ? EvenUp(text->Style().measuredHeight) : 0;
  if (CVectorHandle* size = AsVectorHandle(animator_.GetHandle("bubble.size")))
    size->SetValue(TVec2(static_cast<float>(w), static_cast<float>(h)));
  SetFloat(animator_, "bubble.pos.x", static_cast<float>(x));
  // Half the height is taken off so that a bubble centred there ends at y: with y 300 and h 40 the
  // centre is 280.
  SetFloat(animator_, "bubble.pos.y", static_cast<float>(y - h / 2));
  SetFloat(animator_, "bubble_text.pos.x", static_cast<float>(x));
  SetFloat(animator_, "bubble_text.pos.y", static_cast<float>(y - h / 2));
  animator_.SetAnimation("show");
  finished_ = false;
}
