#pragma once
// What a quest script applies to an entity: the held item is used up at once, the file's
// animation "start" plays, and a piece of Lua runs once, when the animation ends or when
// the quest ends all its effects.

#include <string>

#include "engine/safe/safe_pointer.h"
#include "game/world/movers/script_mover.h"

class CEntity;
class CQuestHost;

class CApplyEffect : public CScriptMover {
 public:
  KV_CLASS_TAG(CApplyEffect, CScriptMover)

  CApplyEffect(CEntity* entity, const std::string& file, const std::string& luaText);

  void Update(float dt) override;
  void OnFinish() override { RunText(); }

 private:
  void RunText();

  std::string luaText_;
  TSafePointer<CEntity*> entity_;
  CQuestHost* quest_ = nullptr;
  bool ran_ = false;
};
