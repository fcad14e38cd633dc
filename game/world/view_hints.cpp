// The view's hint searches (what can be picked now, what takes the held item), the
// targets lit when an item is taken, the hint shines of cleaning spots and the check of
// every spot after a tool was used. The quest sets its test flag around the searches,
// so the hooks they run only answer.

#include "engine/math/float_math.h"
#include "engine/strings/flag_text.h"
#include "game/world/arrow.h"
#include "game/world/build_view.h"
#include "game/world/clean_entity.h"
#include "game/world/collect_panel.h"
#include "game/world/container.h"
#include "game/world/effects/mouse_over.h"
#include "game/world/effects/quest_hint_effect.h"
#include "game/world/script/quest_host.h"
#include "game/world/trash.h"
#include "game/world/view.h"
#include "platform/runtime/random.h"

namespace {

// The script holds the hook somewhere after its first character (the generated prefix
// comes first).
bool DefinesHook(const CEntity& entity, const char* hook) {
  return entity.GetScriptText().find(hook, 1) != std::string::npos;
}

bool IsPickable(CEntity& entity) {
  // An exit is a way out, not a thing to pick: its own Pick answers false, but its script
  // carries no prefix, so the rule below would count it. The hint's view arrow points
  // the way to other rooms.
  if (CastByTag<CArrow>(&entity)) return false;
  if (FlagFromText(entity.GetValue("block"), false) || !FlagFromText(entity.GetValue("pick"), true)) return false;
  if (DefinesHook(entity, "function Pick")) return entity.CanPick();
  if (FlagFromText(entity.GetValue("abs"), false)) return true;
  CQuestHost* quest = entity.GetQuest();
  return quest && quest->OnEntityPick(entity.GetId(), "Pick");
}

bool TakesItem(CEntity& entity, const std::string& heldId) {
  if (FlagFromText(entity.GetValue("block"), false)) return false;
  return DefinesHook(entity, "function Apply") && entity.CanApply(heldId);
}

// A spot whose id is the held id takes it while its check may run and it still waits.
bool HintTakesItem(CEntity& entity, const std::string& heldId) {
  if (FlagFromText(entity.GetValue("block"), false)) return false;
  if (CastByTag<CCleanEntity>(&entity) && entity.GetId() == heldId) {
    CQuestHost* quest = entity.GetQuest();
    return quest && quest->OnEntityPick(entity.GetId(), "Check") && FlagFromText(entity.GetValue("active"), false) &&
           !FlagFromText(entity.GetValue("done"), false);
  }
  return TakesItem(entity, heldId);
}

// The interactive entities of the list, as safe pointers: the hooks run by a search may
// change the list.
std::vector<TSafePointer<CEntity*>> Interactive(const std::vector<CBaseEntity*>& entities) {
  std::vector<TSafePointer<CEntity*>> list;
  for (CBaseEntity* entity : entities)
    if (auto* full = CastByTag<CEntity>(entity)) list.emplace_back(full);
  return list;
}

CContainer* OpenedContainer(CEntity* entity) {
  auto* container = CastByTag<CContainer>(entity);
  return container && container->IsOpened() ? container : nullptr;
}

// In list order; at an opened container's place, its children that qualify (the
// container itself never). Every counting child is given: stopping at the first would
// leave the others unmarked.
template <class Test, class ChildTest>
std::vector<TSafePointer<CEntity*>> Candidates(const std::vector<CBaseEntity*>& entities, Test test,
                                               ChildTest childTest) {
  std::vector<TSafePointer<CEntity*>> found;
  for (const TSafePointer<CEntity*>& entry : Interactive(entities)) {
    if (entry.IsNull()) continue;
    if (CContainer* container = OpenedContainer(entry.Get())) {
      childTest(*container, &found);
    } else if (test(*entry.Get()) && entry.IsSet()) {
      found.push_back(entry);
    }
  }
  return found;
}

auto PickableChildren = [](CContainer& container, std::vector<TSafePointer<CEntity*>>* found) {
  container.HasPickableChild(found);
};

// One of the candidates, drawn as the hint has always drawn it.
size_t DrawIndex(size_t count) {
  const auto index = static_cast<size_t>(TruncToInt(RandomFloat(0.0f, static_cast<float>(count - 1))));
  return index < count ? index : count - 1;
}

}  // namespace

bool CView::HasPickable() {
  for (const TSafePointer<CEntity*>& entry : Interactive(entities_)) {
    CContainer* container = entry.IsSet() ? OpenedContainer(entry.Get()) : nullptr;
    if (container && container->HasPickableChild(nullptr)) return true;
    if (entry.IsSet() && IsPickable(*entry.Get())) return true;
  }
  return false;
}

bool CView::ShowPickHint(bool all) {
  std::vector<TSafePointer<CEntity*>> found = Candidates(entities_, IsPickable, PickableChildren);
  if (found.empty() || !quest_) return false;
  if (!all) {
    TSafePointer<CEntity*>& chosen = found[DrawIndex(found.size())];
    if (chosen.IsSet()) quest_->AddEffect(new CQuestHintEffect(chosen.Get()));
    return true;
  }
  // Rubbish last: its clicks send it to the bin after everything else has been picked.
  quest_->SetTestFlag(false);
  for (const bool trash : {false, true})
    for (const TSafePointer<CEntity*>& entry : found)
      if (entry.IsSet() && (CastByTag<CTrash>(entry.Get()) != nullptr) == trash) entry->OnClick(TPoint(0, 0));
  quest_->SetTestFlag(true);
  return true;
}

bool CView::HasApplicable(const std::string& heldId) {
  for (const TSafePointer<CEntity*>& entry : Interactive(entities_)) {
    CContainer* container = entry.IsSet() ? OpenedContainer(entry.Get()) : nullptr;
    if (container && container->HasApplicableChild(heldId, nullptr)) return true;
    if (entry.IsSet() && TakesItem(*entry.Get(), heldId)) return true;
  }
  return false;
}

bool CView::ShowApplyHint(const std::string& heldId, bool all) {
  std::vector<TSafePointer<CEntity*>> found = Candidates(
      entities_, [&](CEntity& entity) { return HintTakesItem(entity, heldId); },
      [&](CContainer& container, std::vector<TSafePointer<CEntity*>>* list) {
        container.HasApplicableChild(heldId, list);
      });
  if (found.empty() || !quest_) return false;
  if (all) {
    for (const TSafePointer<CEntity*>& entry : found)
      if (entry.IsSet()) quest_->AddEffect(new CQuestHintEffect(entry.Get()));
    return true;
  }
  TSafePointer<CEntity*>& chosen = found[DrawIndex(found.size())];
  if (chosen.IsNull()) return true;
  quest_->AddEffect(new CQuestHintEffect(chosen.Get()));
  // A second marker on the panel item to use.
  ICollectPanel* content = quest_->GetQuestPanelContent();
  TWindow* panel = quest_->GetQuestPanel();
  TPanelPlace place;
  if (content && panel && chosen.Get() != quest_->GetHand() && content->FindPlaceFor(heldId, &place)) {
    TPoint at = panel->ToScreen(TPoint(TruncToInt(place.x), TruncToInt(place.y)));
    at.x += panel->GetAbsRect().left + TruncToInt(static_cast<float>(place.width / 2) * place.scale);
    at.y += panel->GetAbsRect().top + TruncToInt(static_cast<float>(place.height / 2) * place.scale);
    quest_->AddEffect(new CQuestHintEffect(quest_->GetPool(), at.x, at.y));
  }
  return true;
}

void CView::ShowApplyTargets(const std::string& heldId) {
  if (!quest_ || !quest_->GetHand()) return;
  const std::vector<TSafePointer<CEntity*>> snapshot(mouseOver_.rbegin(), mouseOver_.rend());
  for (const TSafePointer<CEntity*>& entry : snapshot) {
    if (entry.IsNull() || IsBehindClosedLid(entities_, entry.Get())) continue;  // no stars through a lid
    quest_->SetTestFlag(true);
    const bool accepts =
        entry->GetScriptText().find("function Apply") != std::string::npos && entry->CanApply(heldId);
    quest_->SetTestFlag(false);
    if (accepts && entry.IsSet()) quest_->AddEffect(new CMouseOver(entry.Get(), "effects/mouse_over.xml"));
  }
}

// ---- cleaning spots ---------------------------------------------------------------

void CView::PushCleanHint(CCleanEntity* spot) {
  if (!spot) return;
  spot->ShowHint();
  cleanHints_.emplace_back(spot);
}

void CView::ClearCleanHints() {
  for (const TSafePointer<CEntity*>& entry : cleanHints_)
    if (auto* spot = CastByTag<CCleanEntity>(entry.Get())) spot->HideHint();
  cleanHints_.clear();
}

void CView::RefreshCleanerShine(const std::string&) {
  const std::vector<CEntity*> listed = MouseOverEntities();
  for (auto entity = listed.rbegin(); entity != listed.rend(); ++entity)
    if (auto* spot = CastByTag<CCleanEntity>(*entity)) spot->RefreshShine();
}

bool CView::CheckCleaners(const std::string& argument, const std::string& stage) {
  const std::vector<TSafePointer<CEntity*>> snapshot(mouseOver_.rbegin(), mouseOver_.rend());
  for (const TSafePointer<CEntity*>& entry : snapshot) {
    auto* spot = CastByTag<CCleanEntity>(entry.Get());
    if (!spot) continue;
    const bool force = FlagFromText(spot->GetValue("done"), false);
    if (!spot->CallScriptFunction("Check", argument, force) || entry.IsNull()) continue;
    auto is = [&](const char* name) { return FlagFromText(spot->GetValue(name), false); };
    bool fails = false;
    if (stage == "1" || stage == "2") {
      if (is("staged")) {
        fails = !is("clear") || (!is("shining") && !is("no_effect") && is("marked"));
      } else {
        fails = !is("done");
      }
    } else if (stage == "0") {
      fails = !is("done");
    } else if (stage == "3") {
      fails = !is("marked");
    }
    if (fails) return false;
  }
  return true;
}

bool CView::IsToolDone(const std::string& toolId, const std::string& toolType) {
  const std::vector<TSafePointer<CEntity*>> snapshot(mouseOver_.begin(), mouseOver_.end());
  for (const TSafePointer<CEntity*>& entry : snapshot) {
    auto* spot = CastByTag<CCleanEntity>(entry.Get());
    if (!spot) continue;
    const bool hasWork = toolType == "3" ? !FlagFromText(spot->GetValue("marked"), false) : CleanSpotNeedsCare(*spot);
    if (!hasWork) continue;
    const bool wasTesting = quest_ && quest_->GetTestFlag();
    if (quest_) quest_->SetTestFlag(true);
    const bool accepts = spot->CallScriptFunction("Check", toolId, FlagFromText(spot->GetValue("done"), false));
    if (quest_) quest_->SetTestFlag(wasTesting);
    if (accepts) return false;
  }
  return true;
}
