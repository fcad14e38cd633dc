#include "game/level/effects/pick_effect.h"

#include "anim/core/anim_function.h"
#include "anim/core/animation.h"
#include "anim/core/spline.h"
#include "anim/particles/particle_models.h"
#include "engine/assets/asset_manager.h"
#include "engine/assets/texture_pool.h"
#include "engine/render/render_device.h"
#include "engine/sprite/sprite.h"
#include "game/level/game.h"
#include "game/level/ingredient.h"
#include "game/level/orders/order_item.h"
#include "ui/model_bridge.h"

namespace {
const char* const kSystems[] = {"hollows", "part2", "part21", "expl"};

template <class System>
bool TrySetTexture(IParticleSystem* system, const TSafePointer<TTexture*>& texture) {
  auto* kind = CastByTag<System>(system);
  if (kind) kind->SetTexturePointer(texture);
  return kind != nullptr;
}

void SetParticleTexture(IParticleSystem* system, const TSafePointer<TTexture*>& texture) {
  TrySetTexture<CParticleSystem>(system, texture) || TrySetTexture<CParticleSystemHeart>(system, texture) ||
      TrySetTexture<CParticleSystemAngle>(system, texture) || TrySetTexture<CBreakParticleSystem>(system, texture);
}
}  // namespace

TVec2 PickStartPoint(int32_t x, int32_t y, const TRect& image) {
  return TVec2(float(x + (image.right - image.left) / 4), float(y + (image.bottom - image.top) / 2));
}

TVec2 BurgerPos(COrder& order) { return order.GetAnimator().GetHandleVector("burger.pos"); }

CPickEffect::CPickEffect(CIngridient* picked, Item* target, CGame* owner, const std::string& file, int amount,
                         COrder* order, float targetX, float targetY)
    : owner_(owner), target_(target), order_(target ? target->order : order), amount_(amount) {
  animator_.SetTexturePool(owner->GetTexturePool());
  animator_.Load(file, false);
  TRect& image = image_;
  if (picked) {
    itemTexture_ = picked->GetTexture();
    image = picked->GetSource();
    start_ = PickStartPoint(picked->x, picked->y, image);
  }
  if (CAnimator::CAnim* go = animator_.GetAnimation("go")) path_ = CastByTag<CAnimFunction2D>(go->GetFunction("moving"));

  TVec2 aim(targetX, targetY);
  COrder* heading = order_.Get();
  if (target_ && heading && heading->GetStateValue() == 1) {
    aim = target_->GetPos();
    if (heading->GetItemPos(3).y < aim.y) aim = BurgerPos(*heading), burger_ = true;
  } else if (heading) {
    aim = BurgerPos(*heading);
    burger_ = true;
  }
  if (path_) {
    EditSplineKeys(path_->spline, [&](std::vector<TSplineKey<TVec2>>& keys) {
      for (size_t k = 0; k < keys.size() && k < 2; ++k) keys[k].val = start_;
      if (keys.size() > 2) keys[2].val = aim;
    });
  }

  const int32_t half = image.left + (image.right - image.left) / 2;
  const TRect right(half, image.top, image.right, image.bottom);
  ShowSpritePicture(animator_.GetModel("pick"), itemTexture_, &right);
  if (TTexturePool* pool = owner->GetTexturePool()) particleTexture_ = pool->GetTexture("effects/_particle1_norm");
  for (int i = 0; i < 4; ++i) systems_[i] = CastByTag<IParticleSystem>(animator_.GetModel(kSystems[i]));
  if (systems_[0] && !itemTexture_.IsNull()) {
    hollowTexture_ = CopyToTexture(itemTexture_, right, right.right - right.left, right.bottom - right.top);
    SetParticleTexture(systems_[0], hollowTexture_);
    if (CVectorHandle* size = AsVectorHandle(animator_.GetHandle("hollows.csize")))
      size->SetValue(TVec2(float(right.right - right.left), float(right.bottom - right.top)));
  }
  if (systems_[3]) SetExplosionTexture(systems_[3]);
  animator_.Update(0.0f);
}

TSafePointer<TTexture*> CPickEffect::CopyToTexture(const TSafePointer<TTexture*>& texture, const TRect& part,
                                                   int32_t width, int32_t height, int32_t atX, int32_t atY) {
  TAssetManager* assets = GetAssetManager();
  TRenderDevice* device = GetRenderDevice();
  if (!assets || !device || width <= 0 || height <= 0) return nullptr;
  TSafePointer<TTexture*> copy = assets->CreateTexture("", width, height, kTextureRenderTarget);
  if (copy.IsNull() || !device->PushRenderTarget(copy.Get())) return copy;
  device->Clear(0);
  TSprite sprite;
  sprite.SetTexture(texture);
  sprite.SetSourceRect(part.left, part.top, part.right, part.bottom);
  sprite.position = TVec3(atX + (part.right - part.left) / 2.0f, atY + (part.bottom - part.top) / 2.0f, 0.0f);
  sprite.Rebuild();
  sprite.UpdateTransform();
  sprite.Draw();
  device->EndRenderTarget();
  return copy;
}

void CPickEffect::SetExplosionTexture(IParticleSystem* system) {
  if (system) system->SetTexture("effects/_particle1");
}

void CPickEffect::Start() {
  animator_.SetAnimation("go");
  if (path_) path_->Update(0.01f);
  animator_.Update(0.0f);
  if (target_) target_->StartWaiting();
}

bool CPickEffect::PathRunning() const { return path_ && path_->IsRunning(); }

TVec2 CPickEffect::GetTargetPoint() const {
  if (!path_) return TVec2();
  const auto keys = path_->spline.Keys();
  return keys.size() > 2 ? keys[2].val : TVec2();
}

void CPickEffect::SetTargetPoint(TVec2 point) {
  if (!path_) return;
  EditSplineKeys(path_->spline, [&](std::vector<TSplineKey<TVec2>>& keys) {
    if (keys.size() > 2) keys[2].val = point;
  });
}

bool CPickEffect::ParticlesGone() const {
  for (IParticleSystem* system : systems_)
    if (system && system->GetParticleCount() > 0) return false;
  return true;
}

void CPickEffect::Update(float dt) {
  animator_.Update(dt);
  COrder* order = order_.Get();
  if (!order) {
    finished_ = true;
    return;
  }
  if (PathRunning() && target_) {
    if (!burger_ && order->GetStateValue() == 1)
      SetTargetPoint(target_->GetPos());
    else
      SetTargetPoint(BurgerPos(*target_->order));
  }
  if (!arrived_ && !PathRunning()) {
    arrived_ = true;
    if (target_) target_->Fill();
    order->UpdateCooking();
  }
  if (arrived_ && !finished_ && ParticlesGone()) finished_ = true;
}
