#include "game/world/effects/beauty_hint.h"

#include "anim/core/engine_access.h"
#include "anim/core/handle.h"
#include "engine/strings/flag_text.h"
#include "game/world/clean_entity.h"
#include "game/world/effects/entity_hint.h"
#include "game/world/script/quest_host.h"

CBeautyHint* CBeautyHint::current_ = nullptr;

CBeautyHint::CBeautyHint(CEntity* entity)
    : CScriptMover(GlobalTexturePool(), "effects/znak_voprosa.xml", "start"), entity_(entity) {
  // An effect file that lacks one of the handles or models read here (damaged or edited
  // content) gives a null one: each is checked, so the effect plays without that part
  // instead of crashing on it. The same goes for an effect made without its object.
  current_ = this;
  const TBatchImage* image = entity ? entity->GetModel() : nullptr;
  if (CVectorHandle* at = AsVectorHandle(animator_->GetHandle("main_part_sys.cpos.pos")); at && image)
    at->SetValue(
        TVec2(static_cast<float>(image->x + image->width / 2), static_cast<float>(image->y + image->height / 2)));
  animator_->Update(0.0f);
  finished_ = false;
}

CBeautyHint::~CBeautyHint() {
  if (current_ == this) current_ = nullptr;
}

void CBeautyHint::Update(float dt) {
  animator_->Update(dt);
  // The object gone ends the hint (drawn on, it would follow a freed object); "state"
  // falls to 0 at the end of "stop".
  if (entity_.IsNull() || animator_->GetHandleFloat("state") < 1.0f) finished_ = true;
}

void CBeautyHint::Stop(CEntity* entity) {
  if (entity && entity != entity_.Get()) return;
  animator_->SetAnimation("stop");
  animator_->Update(0.0f);
}

std::string BeautyHintId(CEntity& entity) {
  CQuestHost* quest = entity.GetQuest();
  std::string id = (quest ? quest->GetName() : std::string()) + "_" + entity.GetId() + "_";
  if (CastByTag<CCleanEntity>(&entity)) {
    if (!FlagFromText(entity.GetValue("shining"), false) || !FlagFromText(entity.GetValue("clear"), false))
      id += "shine";
    return id;
  }
  if (quest) quest->SetTestFlag(true);
  std::string suffix = "water";
  static const struct {
    const char* item;
    const char* suffix;
  } kProbes[] = {{"chemic", "chemic"}, {"kolokolchik", "seed"}, {"roza", "seed"}, {"romashka", "seed"}};
  // An "Apply" hook may delete its own object: the probing stops there, or the next
  // probe would call into freed memory.
  TSafePointer<CEntity*> self(&entity);
  for (const auto& probe : kProbes) {
    if (self.IsNull()) break;
    if (entity.CallScriptFunction("Apply", probe.item, false)) {
      suffix = probe.suffix;
      break;
    }
  }
  if (quest) quest->SetTestFlag(false);
  return id + suffix;
}

bool ShowBeautyHint(CBeautyHint* hint, const TPoint& point) {
  CEntity* entity = hint ? hint->GetEntity() : nullptr;
  if (!entity || !entity->CDrawableEntity::HitTest(point) || hint->GetAnimator()->GetCurrentAnimationName() != "start")
    return false;
  hint->SetAnimation("stop");
  hint->GetAnimator()->Update(0.0f);
  CQuestHost* quest = entity->GetQuest();
  if (!quest || quest->GetHand()) return false;
  TSafePointer<CEntity*> self(entity);
  const std::string clickMode = entity->GetValue("clickmode");
  entity->SetValue("clickmode", "full");
  const std::string id = BeautyHintId(*entity);
  if (self.IsNull()) return true;  // deleted by its "Apply" hook: no hint on freed memory
  quest->AddEffect(new CEntityHint(id, entity));
  entity->SetValue("clickmode", clickMode);
  return true;
}
