/*
 * Lets effects drive scene entities by id. Failed look-ups gather in one list that is reported
 * together, and handle reads and writes accept a null entity or one without an animator.
 */
#include "game/world/effects/scene_objects.h"

#include "anim/core/handle.h"
#include "game/world/entity.h"
#include "game/world/script/quest_host.h"
#include "platform/runtime/log.h"

// An object of another type counts as missing, and with a null quest every id does.
CEntity* FindSceneObject(CQuestHost* quest, const std::string& id, std::vector<std::string>* missing) {
  CEntity* entity = quest ? CastByTag<CEntity>(quest->FindEntity(id)) : nullptr;
  if (!entity && missing) missing->push_back(id);
  return entity;
}

// A machine whose scene objects are missing stops at once, said out loud, instead of
// driving them through null pointers.
bool ReportMissingSceneObjects(const char* machine, const std::vector<std::string>& missing) {
  if (missing.empty()) return false;
  std::string ids;
  for (const std::string& id : missing) ids += (ids.empty() ? "" : ", ") + id;
  LogError("%s: the scene has no %s; it stops at once", machine, ids.c_str());
  return true;
}

// A result of 0 can also mean that there is no entity or no animator.
float GetEntityHandle(const CEntity* entity, const char* path) {
  return entity && entity->GetAnimator() ? entity->GetAnimator()->GetHandleFloat(path) : 0.0f;
}

void SetEntityHandle(CEntity* entity, const char* path, float value) {
  if (!entity || !entity->GetAnimator()) return;
  if (CFloatHandle* handle = AsFloatHandle(entity->GetAnimator()->GetHandle(path))) handle->SetValue(value);
}
