#pragma once
// The spectacles: the screen darkens and every table ingredient the first waiting order
// still needs lights up until the backdrop has faded ("back.trans" back to 0). Picked on
// the table, the spectacles picture flies off from where it lay; from the cook panel
// there is no picture of its own.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "game/world/effects/base_effect.h"

class CGame;
class CIngridient;
class COrder;

class CSpectaclesBlurEffect : public CBaseEffect {
 public:
  KV_CLASS_TAG(CSpectaclesBlurEffect, CBaseEffect)

  CSpectaclesBlurEffect(CGame* owner, CIngridient* picked);
  explicit CSpectaclesBlurEffect(CGame* owner);

  void DrawOver() override;
  void Update(float dt) override;
  void Start() override;

  bool IsPanelMode() const { return panelMode_; }
  CAnimator& GetAnimator() { return animator_; }
  // The lit ingredients, in the order they were lit.
  const std::vector<CIngridient*>& GetLit() const { return lit_; }

 private:
  void Highlight(CIngridient& ingredient);

  CGame* owner_;
  CAnimator animator_;
  std::vector<std::unique_ptr<CAnimator>> highlights_;
  std::vector<CIngridient*> lit_;
  TVec2 pickedAt_;
  bool panelMode_;
};

// The ingredient names the order still needs, each as often as it is needed: its
// ingredient items neither done nor on their way. Empty unless the order waits (state 1).
std::map<std::string, int> NeededIngredients(const COrder* order);

// The ingredients to light for the needed names, name by name: the table's places of
// the name in their order (a null ingredient is an empty place, passed over) until the
// name's count is used up.
std::vector<CIngridient*> ChooseLitIngredients(
    const std::map<std::string, int>& needed,
    const std::function<std::vector<CIngridient*>(const std::string&)>& placesOf);
