#include "game/world/effects/apply_effect.h"

#include "game/world/entity.h"
#include "game/world/script/quest_host.h"

namespace {

TTexturePool* QuestPoolOf(CEntity* entity) {
  CQuestHost* quest = entity ? entity->GetQuest() : nullptr;
  return quest ? quest->GetPool() : nullptr;
}

}  // namespace

CApplyEffect::CApplyEffect(CEntity* entity, const std::string& file, const std::string& luaText)
    : CScriptMover(QuestPoolOf(entity), file, "start"), luaText_(luaText), entity_(entity) {
  quest_ = entity ? entity->GetQuest() : nullptr;
  // Applying uses the held item up. The hand lets go now and the quest frees it later:
  // the item's own script may still be running this very call.
  if (quest_ && quest_->GetHand()) quest_->DeleteHeldEntity();
}

void CApplyEffect::Update(float dt) {
  CScriptMover::Update(dt);
  if (finished_) RunText();
}

void CApplyEffect::RunText() {
  if (ran_) return;
  ran_ = true;
  if (quest_) quest_->RunScriptChunk(luaText_);
}
