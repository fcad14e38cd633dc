/*
 * Finds, aims and textures the parts that the table's flight animations have in common. An effect
 * looks up its path and particle systems once, aims the path before the flight, and may move its
 * end while flying. CopyToTexture cuts a piece out of a picture for the bursts, and
 * SetParticleTexture hands it to a system.
 */
#include "game/level/effects/pick_particles.h"

#include <vector>

#include "anim/core/anim_function.h"
#include "anim/core/animation.h"
#include "anim/core/animator.h"
#include "anim/core/spline.h"
#include "anim/particles/particle_models.h"
#include "engine/assets/asset_manager.h"
#include "engine/render/render_device.h"
#include "engine/sprite/sprite.h"

namespace {
// The order must match the enum in TPickSystems, whose values index the systems found by these
// names.
const char* const kSystemNames[TPickSystems::kCount] = {"hollows", "part2", "part21", "expl"};

template <class System>
bool TrySetTexture(IParticleSystem* system, const TSafePointer<TTexture*>& texture) {
  auto* kind = CastByTag<System>(system);
  if (kind) kind->SetTexturePointer(texture);
  // Tells the caller whether the system was of this kind, so that it can stop trying others.
  return kind != nullptr;
}
}  // namespace

void TPickSystems::Find(CAnimator& animator) {
  for (int i = 0; i < kCount; ++i) systems[i] = CastByTag<IParticleSystem>(animator.GetModel(kSystemNames[i]));
}

bool TPickSystems::Empty() const {
  for (IParticleSystem* system : systems)
    if (system && system->GetParticleCount() > 0) return false;
  return true;
}

CAnimFunction2D* FindFlightPath(CAnimator& animator) {
  CAnimator::CAnim* go = animator.GetAnimation("go");
  return go ? CastByTag<CAnimFunction2D>(go->GetFunction("moving")) : nullptr;
}

void AimFlightPath(CAnimFunction2D* path, TVec2 start, TVec2 target) {
  if (!path) return;
  EditSplineKeys(path->spline, [&](std::vector<TSplineKey<TVec2>>& keys) {
    // Keys 0 and 1 share the start point, so the way to the target begins at key 1.
    for (size_t k = 0; k < keys.size() && k < 2; ++k) keys[k].val = start;
    if (keys.size() > 2) keys[2].val = target;
  });
}

void SetFlightTarget(CAnimFunction2D* path, TVec2 target) {
  if (!path) return;
  EditSplineKeys(path->spline, [&](std::vector<TSplineKey<TVec2>>& keys) {
    // The start keys stay as they are, so following a moving order does not shift where the flight
    // began.
    if (keys.size() > 2) keys[2].val = target;
  });
}

void SetParticleTexture(IParticleSystem* system, const TSafePointer<TTexture*>& texture) {
  // The chain stops at the first kind that fits; a system of none of these kinds keeps the texture
  // it has.
  TrySetTexture<CParticleSystem>(system, texture) || TrySetTexture<CParticleSystemHeart>(system, texture) ||
      TrySetTexture<CParticleSystemAngle>(system, texture) || TrySetTexture<CBreakParticleSystem>(system, texture);
}

TSafePointer<TTexture*> CopyToTexture(const TSafePointer<TTexture*>& texture, const TRect& part, int32_t width,
                                      int32_t height, int32_t atX, int32_t atY) {
  TAssetManager* assets = GetAssetManager();
  TRenderDevice* device = GetRenderDevice();
  // No asset manager or device (before start-up or after shutdown) gives no copy rather
  // than a call through a missing global; a copy of no size has nothing to draw into.
  if (!assets || !device || width <= 0 || height <= 0) return nullptr;
  TSafePointer<TTexture*> copy = assets->CreateTexture("", width, height, kTextureRenderTarget);
  // Returns before any drawing, so EndRenderTarget is reached only after a successful push.
  if (copy.IsNull() || !device->PushRenderTarget(copy.Get())) return copy;
  device->Clear(0);
  TSprite sprite;
  sprite.SetTexture(texture);
  sprite.SetSourceRect(part.left, part.top, part.right, part.bottom);
  // The position is the sprite's centre: a 50 x 80 part at offset (15, 0) is placed at (40, 40).
  // Dividing by 2.0f keeps the half pixel of an odd size, 25.5 for a width of 51.
  sprite.position = TVec3(atX + (part.right - part.left) / 2.0f, atY + (part.bottom - part.top) / 2.0f, 0.0f);
  sprite.Rebuild();
  sprite.UpdateTransform();
  sprite.Draw();
  device->EndRenderTarget();
  return copy;
}
