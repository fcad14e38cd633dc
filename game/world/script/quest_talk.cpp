// The location's character and the quest's talk through it.

#include "engine/util/string_util.h"
#include "game/world/effects/character_effect.h"
#include "game/world/script/quest_host.h"
#include "platform/runtime/log.h"

void CQuestHost::CreateCharacter() {
  if (character_.IsSet()) return;
  auto* character = new CCharacterEffect("effects/character.xml", 0.0f, 0.0f);
  character_ = character;
  AddEffect(character);
}

void CQuestHost::QuestTalk(std::string textId, std::string when, std::string seconds) {
  if (testFlag_ || IsTearingDown()) return;
  if (!when.empty()) {
    LogWarning("Quest '%s': the talk '%s' waits for '%s', which this quest does not raise", GetName().c_str(),
               textId.c_str(), when.c_str());
    return;
  }
  // Only this quest's own character speaks for it: the last one made may belong to
  // another quest, or be gone.
  if (!character_.IsSet()) return;
  character_->Say(textId, seconds.empty() ? 4.0f : StringToFloat(seconds));
}
