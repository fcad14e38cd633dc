#pragma once
// Scene greenery on the plant wave: a plant that waves from the start and can't be
// picked (PLANT), and a shine ray that a script starts with "go" and that never takes a
// click (SHINE).

#include "anim/models/plant.h"
#include "anim/models/shine_ray.h"
#include "game/world/dyn_entity.h"

class CGreen : public CDynEntity<CPlant> {
 public:
  KV_CLASS_TAG(CGreen, CEntity)

  CGreen(TXmlNode& element, CView* view);
  // The new animator, then the model's kept file settings.
  void SetAnimator(const std::string& file, const std::string& animation) override;
};

class CShine : public CDynEntity<CShineRay> {
 public:
  KV_CLASS_TAG(CShine, CEntity)

  CShine(TXmlNode& element, CView* view);
  // The entity's update; the first one that sees "go" = "true" starts the ray.
  void Update(float dt) override;
  bool OnClick(const TPoint&) override { return false; }
  void SetAnimator(const std::string& file, const std::string& animation) override;
};
