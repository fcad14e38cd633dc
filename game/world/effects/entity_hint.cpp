/*
 * Builds a text bubble in one go, after which it only plays its animation. The constructor loads
 * the file, measures the rendered text, turns the entity's image into a clamped anchor point and
 * writes size and point into the file before playback. Each step feeds the next: the text must be
 * set before it is measured, and the size known before the point is clamped.
 */
#include "game/world/effects/entity_hint.h"

#include <algorithm>

#include "anim/core/anim_function.h"
#include "anim/core/animation.h"
#include "anim/core/engine_access.h"
#include "anim/core/spline.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/math/logical_screen.h"
#include "game/world/effects/bind_named_handle.h"
#include "game/world/entity.h"
#include "game/world/movers/script_mover.h"

// When the bubble is larger than the screen the bounds cross and the right or bottom one wins:
// with w = 1100, x always becomes 1024 - 550 = 474.
TPoint ClampBubble(TPoint at, int32_t w, int32_t h) {
  at.x = std::min(std::max(at.x, w / 2), kScreenWidth - w / 2);
  at.y = std::min(std::max(at.y, h / 2), kScreenHeight - h / 2);
  return at;
}

CEntityHint::CEntityHint(const std::string& textId, CEntity* entity) {
  animator_.SetTexturePool(GlobalTexturePool());
  animator_.Load("effects/ent_message.xml", false);
  auto* text = CastByTag<CText>(animator_.GetModel("text"));
  if (text) text->SetText(Localize(textId));
  if (auto* pos = CastByTag<CCommonVectorHandle>(animator_.GetModel("pos"))) BindNamedHandle(*pos, "text.pos");
  if (auto* trans = CastByTag<CCommonFloatHandle>(animator_.GetModel("entry_trans")))
    BindNamedHandle(*trans, "text.trans");
  // The size of the words as rendered (a text model answers its own size with 0).
  size_ = text ? TPoint(EvenUp(text->Style().measuredWidth), EvenUp(text->Style().measuredHeight)) : TPoint(0, 0);
  const TBatchImage* image = entity ? entity->GetModel() : nullptr;
  // An image at (300, 200) that is 80 wide gives (340, 180). Without an image, (0, 0) is clamped
  // to (w/2, h/2), the top left corner.
  point_ = image ? TPoint(image->x + image->width / 2, image->y - 20) : TPoint(0, 0);
  point_ = ClampBubble(point_, size_.x, size_.y);
  if (CAnimator::CAnim* activate = animator_.GetAnimation("activate")) {
    if (auto* sizes = CastByTag<CAnimFunction2D>(activate->GetFunction("sizes"))) {
      EditSplineKeys(sizes->spline, [&](std::vector<TSplineKey<TVec2>>& keys) {
        // A file with fewer keys keeps them as they are: writing keys 1 and 2 would go past the end.
        if (keys.size() > 2) {
          keys[1].val = TVec2(0.0f, static_cast<float>(size_.y));
          keys[2].val = TVec2(static_cast<float>(size_.x), static_cast<float>(size_.y));
        }
      });
    }
  }
  if (CVectorHandle* pos = AsVectorHandle(animator_.GetHandle("pos.h")))
    pos->SetValue(TVec2(static_cast<float>(point_.x), static_cast<float>(point_.y)));
  animator_.SetAnimation("activate");
  animator_.Update(0.0f);
  finished_ = false;
}

void CEntityHint::Update(float dt) {
  animator_.Update(dt);
  // A stopped "activate" does not count, so the bubble stays up after it has opened.
  if (animator_.GetCurrentAnimationName() == "hide" && CurrentAnimationStopped(animator_)) finished_ = true;
}
