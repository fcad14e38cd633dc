#pragma once
// The magnifier bonus: a round lens follows the cursor and shows the table enlarged,
// with only the ingredients the first waiting order still needs and the coins on it.
// The lens samples the picture "magn" (the table drawn without the other ingredients)
// in a circle of radius "magn2_size" around the cursor and draws it with radius
// "magn1_size". After 20 s it blinks 16 times and goes.

#include <array>
#include <list>

#include "anim/core/animator.h"
#include "engine/assets/texture.h"
#include "engine/math/logical_screen.h"
#include "engine/math/vertex.h"
#include "engine/render/render_device.h"
#include "engine/safe/safe_pointer.h"
#include "game/level/effects/effect_timer.h"
#include "game/level/ingredient.h"
#include "game/level/orders/order.h"
#include "game/world/effects/base_effect.h"

class CGame;

class CMagnifierEffect : public CBaseEffect {
 public:
  KV_CLASS_TAG(CMagnifierEffect, CBaseEffect)
  static constexpr int kLensVertices = 36;
  static constexpr int32_t kLensWidth = kScreenWidth, kLensHeight = kScreenHeight;
  static constexpr float kLife = 20.0f;
  using TLens = std::array<TVertex, kLensVertices>;

  explicit CMagnifierEffect(CGame* owner);

  void DrawOver() override;
  void Update(float dt) override;
  void Start() override;

  // Draws the table's pictures and the targets (after a new search) into "magn".
  void RenderLens();

  const std::list<TSafePointer<CIngridient*>>& GetTargets() const { return targets_; }
  TTexture* GetLensTexture() const { return lensTexture_.Get(); }
  const TLens& GetLens() const { return lens_; }
  int GetBlinkCount() const { return clock_.blinks; }
  CAnimator& GetAnimator() { return animator_; }

 private:
  void SearchTargets();
  void AddTargets(const std::string& type);

  CGame* owner_;
  CAnimator animator_;
  std::list<TSafePointer<CIngridient*>> targets_;
  TSafePointer<COrder*> order_;
  TSafePointer<TTexture*> lensTexture_;
  bool lensRendered_ = false;  // "magn" was drawn once: its loss means a device reset
  TLens template_{};
  TLens lens_{};
  TVertexBuffer lensBuffer_{lens_.data(), kLensVertices};
  float sampleRadius_ = 0.0f;
  TBlinkingLife clock_;
};

// The lens around the origin: 12 triangles, each two rim points 30 degrees apart
// (clockwise from straight down) and the centre. A rim point at angle a lies at
// radius * (sin a, cos a) with texture coordinates (sin a, cos a); all opaque white.
CMagnifierEffect::TLens BuildLensTemplate(float radius);
// The lens at the cursor: the template moved there, sampling a circle of sampleRadius
// around the cursor in a width x height texture.
CMagnifierEffect::TLens PlaceLens(const CMagnifierEffect::TLens& lensTemplate, float sampleRadius, TVec2 cursor,
                                  float width, float height);
