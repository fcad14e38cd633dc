/*
 * Ties two wave-driven models to scene entities: the plant starts its wave on construction, the
 * ray when its "go" value is true.
 */
#include "game/world/plant_entities.h"

#include "engine/strings/flag_text.h"

CGreen::CGreen(TXmlNode& element, CView* view) : CDynEntity<CPlant>(element, view, "") {
  kind_ = "PLANT";
  SetPick(false);
  if (CPlant* plant = GetTypedModel()) plant->Start();
}

void CGreen::SetAnimator(const std::string& file, const std::string& animation) {
  CDynEntity<CPlant>::SetAnimator(file, animation);
  // Comes after the base call, so that the settings reach the cell model in use with the new
  // animator.
  if (CCellSpriteModel* cell = GetCellModel()) cell->LoadDeferred();
}

CShine::CShine(TXmlNode& element, CView* view) : CDynEntity<CShineRay>(element, view, "") { kind_ = "SHINE"; }

void CShine::Update(float dt) {
  CEntity::Update(dt);
  CShineRay* ray = GetTypedModel();
  // A running wave is not restarted, but a "go" left true starts the ray again once its wave has
  // ended.
  if (ray && FlagFromText(GetValue("go"), false) && !ray->Wave().active) ray->Start();
}

void CShine::SetAnimator(const std::string& file, const std::string& animation) {
  CDynEntity<CShineRay>::SetAnimator(file, animation);
  if (CCellSpriteModel* cell = GetCellModel()) cell->LoadDeferred();
}
