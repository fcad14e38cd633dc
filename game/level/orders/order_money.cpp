#include "game/level/orders/order_money.h"

#include "anim/core/handle.h"
#include "anim/models/sprite_transform_model.h"
#include "game/level/orders/order.h"

COrderMoney::COrderMoney(TTexturePool* pool, COrder* owner, const std::string& file) : order_(owner) {
  animator_.SetTexturePool(pool);
  animator_.Load(file, false);
  if (auto* money = CastByTag<CSpriteTransformModel>(animator_.GetModel("money"))) {
    w = static_cast<float>(money->GetWidth());
    h = static_cast<float>(money->GetHeight());
  }
  animator_.SetAnimation("drop");
}

void COrderMoney::SetPos(float px, float py) {
  x = px;
  y = py + kDrop;
  if (CVectorHandle* pos = AsVectorHandle(animator_.GetHandle("money.pos"))) pos->SetValue(TVec2(x, y));
}

void COrderMoney::Update(float dt) {
  animator_.Update(dt);
  if (!order_) return;
  const TVec2 at = order_->GetPos() + order_->GetAnimator().GetHandleVector("money_rel");
  SetPos(at.x, at.y);
}

bool COrderMoney::IsReady() const {
  // Truncated as any state is; the order's own mend (every value outside 0..99 reads as
  // 0) would make a money in state -1 or 150 ready to pick.
  const int state = WholeIntFromHandle(animator_.GetHandleFloat("state"));
  return state == 0 || state == 1;
}
