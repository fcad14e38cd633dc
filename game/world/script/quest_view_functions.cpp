// The quest's script functions that open views, let the player leave them, fill
// containers and set the pivot of rotatables.

#include "engine/strings/flag_text.h"
#include "engine/util/string_util.h"
#include "game/world/effects/view_arrow.h"
#include "game/world/container.h"
#include "game/world/script/quest_host.h"
#include "game/world/rotable_entity.h"
#include "game/world/view.h"
#include "ui/script/script_limits.h"

void CQuestHost::OpenView(std::string view, std::string) {
  if (testFlag_ || !GetView(view)) return;
  ChargeScriptWork(kScriptOpenerInstructions);
  if (CViewArrow* arrow = CViewArrow::Current()) arrow->SetFinished();
  SwitchView(view);
}

void CQuestHost::AllowExit(std::string view, std::string flag) {
  if (testFlag_) return;
  if (CView* target = GetView(view)) target->SetFlag("allow_exit", FlagText(FlagFromText(flag, false)));
}

void CQuestHost::PutToCont(std::string containerId, std::string entityId) {
  if (testFlag_) return;
  auto* container = CastByTag<CContainer>(FindEntity(containerId));
  auto* entity = CastByTag<CEntity>(FindEntity(entityId));
  if (!container || !entity || entity == container) return;
  // Only from the hand or a scene: an entity in flight belongs to its effect, and putting it
  // in a container too left it owned twice (freed by both). A container never goes into its own child.
  CView* from = entity->GetView();
  if (entity != hand_ && !(from && from->FindEntity(entityId) == entity)) return;
  if (CastByTag<CContainer>(entity) && CastByTag<CContainer>(entity)->FindChild(containerId)) return;
  // Out of its old place first: a view's list, another container or the hand.
  if (entity != hand_) from->DetachEntity(entity);
  entity->SetView(container->GetView());
  container->AddChild(entity);
}

void CQuestHost::SetCenter(std::string id, std::string x, std::string y) {
  if (testFlag_) return;
  if (auto* entity = CastByTag<CRotableEntity>(FindEntity(id)))
    entity->SetCenter(static_cast<float>(StringToInt(x)), static_cast<float>(StringToInt(y)));
}
