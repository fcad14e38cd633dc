#pragma once
// What every flight file of the table shares: its four particle systems ("hollows",
// "part2", "part21", "expl"), the path "moving" of its animation "go", and the render
// textures its bursts are made of.

#include <cstdint>

#include "engine/assets/texture.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"
#include "engine/safe/safe_pointer.h"

class CAnimator;
class CAnimFunction2D;
class IParticleSystem;

struct TPickSystems {
  enum { kHollows, kPart2, kPart21, kExplosion, kCount };
  IParticleSystem* systems[kCount] = {};

  // Looks the four systems up; an absent one stays null.
  void Find(CAnimator& animator);
  // True when every present system is empty.
  bool Empty() const;
  IParticleSystem* operator[](int which) const { return systems[which]; }
};

// The path "moving" of the animation "go", or null.
CAnimFunction2D* FindFlightPath(CAnimator& animator);
// Keys 0 and 1 of the path become the start, key 2 the target (as far as it has them).
void AimFlightPath(CAnimFunction2D* path, TVec2 start, TVec2 target);
void SetFlightTarget(CAnimFunction2D* path, TVec2 target);

// The particle system bursts in the texture, whatever its kind.
void SetParticleTexture(IParticleSystem* system, const TSafePointer<TTexture*>& texture);

// A new unnamed render texture of the size, clear, with the part of the texture drawn
// with its corner at the offset; null without a device.
TSafePointer<TTexture*> CopyToTexture(const TSafePointer<TTexture*>& texture, const TRect& part, int32_t width,
                                      int32_t height, int32_t atX = 0, int32_t atY = 0);
