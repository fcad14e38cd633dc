// The quest's script functions on entities and views that the scene host does not
// already have: making entities, their animations, visibility, levels and flags.
// Those that change things do nothing while the dry-run (test) flag is set.

#include <algorithm>
#include <cstdint>

#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "game/quest/quest.h"
#include "game/world/entity.h"
#include "game/world/rotable_entity.h"
#include "game/world/view.h"
#include "platform/runtime/log.h"
#include "ui/script/script_limits.h"

void CQuest::CreateObj(std::string id, std::string view, std::string layerKey, std::string kind) {
  if (testFlag_) return;
  CView* target = GetView(view);
  const TBatchImage* layer = GetLayer(layerKey);
  if (!target || !layer || (!kind.empty() && kind != "rotable")) {
    LogError("Quest '%s': CreateObj('%s') names no view, no layer or an unknown kind '%s'", GetName().c_str(),
             id.c_str(), kind.c_str());
    return;
  }
  // What a script makes lives as long as the view: the view's entities are held to a cap,
  // else a script looping on CreateObj grew the view's memory without end.
  size_t entityBytes = kScriptEntityBytes + id.size();
  for (const CBaseEntity* placed : target->Entities()) entityBytes += kScriptEntityBytes + placed->GetId().size();
  if (entityBytes > kScriptStoredValueCap) {
    RefuseScriptRequest(FormatString("CreateObj('%.64s') refused: the view's entities would take %zu bytes, over their cap of %zu",
                                     id.c_str(), entityBytes, kScriptStoredValueCap));
    return;
  }
  const int64_t savedBytes = static_cast<int64_t>(kScriptEntityBytes + id.size());
  if (!ChargeSavedBytes(savedBytes, FormatString("CreateObj('%.64s')", id.c_str()))) return;
  CEntity* entity = kind.empty() ? new CEntity(id, *layer, target) : new CRotableEntity(id, *layer, target);
  target->PlaceEntity(entity);
}

void CQuest::SetAnimator(std::string id, std::string file, std::string animation) {
  if (testFlag_) return;
  auto* entity = CastByTag<CEntity>(FindEntity(id));
  if (!entity) return;
  entity->SetAnimator(file, animation);
  entity->SetValue("animator", file + "!" + animation);
}

void CQuest::SetAnimation(std::string id, std::string animation) {
  if (testFlag_) return;
  auto* entity = CastByTag<CEntity>(FindEntity(id));
  if (!entity) return;
  entity->PlayAnimation(animation);
  entity->SetValue("animation", animation);
}

std::string CQuest::Exist(std::string id) {
  auto* entity = CastByTag<CEntity>(FindEntity(id));
  return FlagText(entity && !FlagFromText(entity->GetValue("del"), false));
}

void CQuest::SetPick(std::string id, std::string flag) {
  if (testFlag_) return;
  if (auto* entity = CastByTag<CEntity>(FindEntity(id))) entity->SetPick(FlagFromText(flag, false));
}

void CQuest::SetClickMode(std::string id, std::string mode) {
  if (testFlag_) return;
  if (auto* entity = CastByTag<CEntity>(FindEntity(id))) entity->SetClickMode(mode == "full");
}

void CQuest::Show(std::string id, std::string flag) {
  if (testFlag_) return;
  if (auto* entity = CastByTag<CDrawableEntity>(FindEntity(id))) entity->SetDraw(FlagFromText(flag, false));
}

void CQuest::ShowShadow(std::string id, std::string flag) { Show(id + "_shad", flag); }

void CQuest::ShiftLevel(std::string id, std::string referenceId, std::string delta) {
  if (testFlag_) return;
  auto* entity = CastByTag<CEntity>(FindEntity(id));
  auto* reference = CastByTag<CEntity>(FindEntity(referenceId));
  // A pictureless entity has no model to take the level: writing it read through a null picture.
  if (!entity || !reference || !entity->GetModel()) return;
  // Summed in 64 bits and held to the int range: a huge delta from a script overflowed.
  const int64_t level = static_cast<int64_t>(reference->GetLevel()) + StringToInt(delta);
  entity->GetModel()->level = static_cast<int32_t>(std::clamp<int64_t>(level, INT32_MIN, INT32_MAX));
  if (CView* view = entity->GetView()) view->SortEntities();
}

void CQuest::SetViewValue(std::string view, std::string key, std::string value) {
  if (testFlag_) return;
  CView* target = GetView(view);
  if (!target) return;
  // What the script stores in a view's flags is held to a cap, as its own memory is:
  // a script looping on SetViewValue otherwise grew the store without end.
  const std::string old = target->GetFlag(key);
  const size_t after = StoredBytesAfterSet(target->FlagBytes(), key, old, value);
  if (value.size() > old.size() && after > kScriptStoredValueCap) {
    RefuseScriptRequest(FormatString("SetViewValue('%.64s', '%.64s') refused: the view would keep %zu bytes, over its cap of %zu",
                                     view.c_str(), key.c_str(), after, kScriptStoredValueCap));
    return;
  }
  if (!ChargeSavedBytes(SavedBytesOfSet(key, old, value),
                        FormatString("SetViewValue('%.64s', '%.64s')", view.c_str(), key.c_str())))
    return;
  target->SetFlag(key, value);
}

std::string CQuest::GetViewValue(std::string view, std::string key) {
  CView* target = GetView(view);
  return target ? target->GetFlag(key) : std::string();
}
