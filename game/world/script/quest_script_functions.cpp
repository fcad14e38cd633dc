// The quest's script functions that act on the scene, as the scene scripts call them.
// Every one takes and returns texts; those that change things do nothing while the
// test flag is set.

#include "engine/app/engine_main.h"
#include "engine/settings/settings.h"
#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "game/world/effects/fan_effect.h"
#include "game/world/effects/light_flash_effect.h"
#include "game/world/effects/particle_effect.h"
#include "game/world/effects/play_snd_effect.h"
#include "game/world/effects/scan_effect.h"
#include "game/world/entity.h"
#include "game/world/movers/mechanizm_mover.h"
#include "game/world/script/quest_host.h"
#include "game/world/view.h"
#include "ui/script/script_binding.h"

// A null host leaves the pool without any of the host's functions. It does not raise an error.
void RegisterHostScriptFunctions(TScriptPool& pool, CQuestHost* host) {
  if (host) host->RegisterScriptFunctions(pool);
}

// Each name given here is the one a scene script calls, bound to this host object, so the pool
// must not run scripts after the host is gone. RunScriptChunk fills its short-lived pool through
// this same list, so a function added here is also open to chunks.
void CQuestHost::RegisterScriptFunctions(TScriptPool& pool) {
  RegisterScriptFunction(pool, "DeleteObj", this, &CQuestHost::DeleteObj);
  RegisterScriptFunction(pool, "SetValue", this, &CQuestHost::SetValue);
  RegisterScriptFunction(pool, "GetValue", this, &CQuestHost::GetValue);
  RegisterScriptFunction(pool, "SetModel", this, &CQuestHost::SetModel);
  RegisterQueuingScriptFunction(pool, "RunEffect", this, &CQuestHost::RunEffect);
  RegisterScriptFunction(pool, "RunFunction", this, &CQuestHost::RunFunction);
  RegisterQueuingScriptFunction(pool, "PlaySound", this, &CQuestHost::PlaySound);
  RegisterScriptFunction(pool, "AnimDeleteObj", this, &CQuestHost::AnimDeleteObj);
  RegisterScriptFunction(pool, "PickObj", this, &CQuestHost::PickObj);
  RegisterScriptFunction(pool, "CatchObj", this, &CQuestHost::CatchObj);
  RegisterScriptFunction(pool, "PutObj", this, &CQuestHost::PutObj);
  RegisterScriptFunction(pool, "PlaceTo", this, &CQuestHost::PlaceTo);
  RegisterScriptFunction(pool, "MoveToRecycle", this, &CQuestHost::MoveToRecycle);
  RegisterQueuingScriptFunction(pool, "ApplyEffect", this, &CQuestHost::ApplyEffect);
  RegisterScriptFunction(pool, "GlueOn", this, &CQuestHost::GlueOn);
  RegisterScriptFunction(pool, "PushFromHand", this, &CQuestHost::PushFromHand);
  RegisterScriptFunction(pool, "OpenView", this, &CQuestHost::OpenView);
  RegisterScriptFunction(pool, "CloseView", this, &CQuestHost::CloseView);
  RegisterScriptFunction(pool, "AllowExit", this, &CQuestHost::AllowExit);
  RegisterScriptFunction(pool, "PutToCont", this, &CQuestHost::PutToCont);
  RegisterScriptFunction(pool, "SetCenter", this, &CQuestHost::SetCenter);
  RegisterScriptFunction(pool, "DispatchMessage", this, &CQuestHost::DispatchMessage);
  RegisterQueuingScriptFunction(pool, "QuestTalk", this, &CQuestHost::QuestTalk);
  RegisterScriptFunction(pool, "CheckTask", this, &CQuestHost::CheckTask);
}

// Asks the settings store to count more bytes against this quest's save key. Call it before
// storing and store only on true, as SetValue does. A refusal is reported under the text in call,
// together with the store's reason. Without a settings store nothing is counted and the answer is
// true.
bool CQuestHost::ChargeSavedBytes(int64_t bytes, const std::string& call) {
  TSettings* settings = GetSettingsStore();
  std::string refusal;
  // Held only per entity and per view, a script's stores grew memory by hundreds of
  // megabytes, and the room's save grew past what the file takes, so that nothing of the
  // session was saved: one total bound holds them all, checked where each store is made.
  if (!settings || settings->ChargeUserFileBytes(SaveKey(), bytes, &refusal)) return true;
  RefuseScriptRequest(call + " refused: " + refusal);
  return false;
}

// Passes the store 0 when fromSave is set and the whole size of the document otherwise, under the
// same key that ChargeSavedBytes charges.
void CQuestHost::SettleSavedBytes(bool fromSave, const TXmlNode& document) {
  if (TSettings* settings = GetSettingsStore())
    settings->SettleUserFileBytes(SaveKey(), fromSave ? 0 : document.TotalSize());
}

// The held entity takes its own path because hand_ refers to it; any other entity is destroyed
// directly. An unknown id does nothing, which AnimDeleteObj relies on when it deletes "<id>_shad"
// without first asking whether there is one.
void CQuestHost::DeleteObj(std::string id) {
  if (testFlag_) return;
  CBaseEntity* entity = FindEntity(id);
  if (!entity) return;
  if (entity == hand_) {
    DeleteHeldEntity();
  } else {
    entity->Destroy();
  }
}

// Works under the test flag too, since it changes nothing and hooks run for an answer still need
// to read values. An unknown entity gives an empty text, so a script cannot tell it from an empty
// value.
std::string CQuestHost::GetValue(std::string id, std::string key) {
  auto* entity = CastByTag<CEntity>(FindEntity(id));
  return entity ? entity->GetValue(key) : std::string();
}

// The checks go from the entity's own cap to the save's total, and the value is written only after
// both pass. The total is charged last, so a request the cap refuses costs the save nothing.
void CQuestHost::SetValue(std::string id, std::string key, std::string value) {
  if (testFlag_) return;
  auto* entity = CastByTag<CEntity>(FindEntity(id));
  if (!entity) return;
  // What a script stores for an entity is held to a cap, as its own memory is.
  const std::string old = entity->GetValue(key);
  const size_t after = StoredBytesAfterSet(entity->StoredValueBytes(), key, old, value);
  // Only a longer value can be refused here. Replacing "abc" with "xy" passes even when the entity
  // is already over its cap, so a script can always shrink what it stored.
  if (value.size() > old.size() && after > kScriptStoredValueCap) {
    RefuseScriptRequest(
        FormatString("SetValue('%.64s', '%.64s') refused: the entity would keep %zu bytes, over its cap of %zu",
                     id.c_str(), key.c_str(), after, kScriptStoredValueCap));
    return;
  }
  if (!ChargeSavedBytes(SavedBytesOfSet(key, old, value),
                        FormatString("SetValue('%.64s', '%.64s')", id.c_str(), key.c_str())))
    return;
  entity->SetValue(key, value);
}

// Both the entity and the layer must exist, or the old model stays. The fallback for the position
// flag is true here, while the other flags read by the host's script functions fall back to false.
void CQuestHost::SetModel(std::string id, std::string layerKey, std::string useLayerPosition) {
  if (testFlag_) return;
  auto* entity = CastByTag<CEntity>(FindEntity(id));
  const TBatchImage* layer = GetLayer(layerKey);
  if (!entity || !layer) return;
  entity->SetModel(layer, FlagFromText(useLayerPosition, true));
}

// The effect is handed to the host before it starts, the same order as in RunEffect and
// RunFunction.
void CQuestHost::PlaySound(std::string name) {
  if (testFlag_) return;
  auto* effect = new CPlaySndEffect(name, false);
  AddEffect(effect);
  effect->Start();
}

// Names are matched exactly, including the spelling "partice_effect", so changing one here breaks
// the scripts that use it. An unknown name creates nothing and returns the text "false"; "true"
// means that an effect was added and started. Scripts get these as texts, not as Lua booleans.
std::string CQuestHost::RunEffect(std::string name, std::string argument, std::string third) {
  if (testFlag_) return "false";
  CBaseEffect* effect = nullptr;
  if (name == "partice_effect") {
    effect = new CParticleEffect(this, argument);
  } else if (name == "light_flash_effect") {
    effect = new CLightFlashEffect(this);
  } else if (name == "scan_effect") {
    effect = new CScanEffect(this, argument);
  } else if (name == "fan_effect" || name == "snd_effect") {
    effect = new CFanEffect(this);
  }
  if (!effect) return "false";
  AddEffect(effect);
  effect->Start();
  return "true";
}

// Answers like RunEffect, with "mechanizm_move" as the one name it accepts.
std::string CQuestHost::RunFunction(std::string name, std::string argument, std::string third) {
  if (testFlag_) return "false";
  if (name != "mechanizm_move") return "false";
  auto* mover = new CMechanizmMover("effects/mechanizm.xml", this);
  AddEffect(mover);
  mover->Start();
  return "true";
}
