#pragma once
// An invisible area that emits particles (PARTICLE_ENTITY): its own picture is blanked,
// and the particle system "particle1" of its animator ("file!animation") starts
// anywhere within the entity's rectangle. It takes no clicks.

#include "game/world/entity.h"

class CParticleEntity : public CEntity {
 public:
  CParticleEntity(TXmlNode& element, CView* view);

  // The animator only, while the entity is drawn.
  void Draw() override;
  bool OnClick(const TPoint&) override { return false; }
  // The entity's animator change, then the emitter fitted to the rectangle.
  void SetAnimator(const std::string& file, const std::string& animation) override;
};
