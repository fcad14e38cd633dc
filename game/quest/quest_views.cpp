// The quest's view switch for scripts: a base view comes with the animated switch,
// zooming from the entity that opened it; a child view opens in the view frame.

#include "game/quest/quest.h"
#include "game/quest/view_switcher.h"
#include "game/world/effects/confirm.h"
#include "game/world/effects/entity_hint.h"
#include "game/world/effects/quest_hint_effect.h"
#include "game/world/effects/view_arrow.h"
#include "game/world/entity.h"
#include "game/world/view.h"
#include "game/world/view_back.h"
#include "ui/script/script_limits.h"

namespace {

// The first purchase confirmation, hint bubble or entity hint still running: opening a
// view takes it away.
CBaseEffect* FirstPopupOrHint(CEffectList& effects) {
  for (CBaseEffect* effect : effects.Live()) {
    if (CastByTag<TConfirm>(effect) || CastByTag<CQuestHintEffect>(effect) || CastByTag<CEntityHint>(effect))
      return effect;
  }
  return nullptr;
}

}  // namespace

void CQuest::OpenView(std::string view, std::string entityId) {
  if (testFlag_) return;
  CView* target = GetView(view);
  if (!target) return;
  // A switch draws and lays out a scene and runs its hooks: a script pays for it.
  ChargeScriptWork(kScriptOpenerInstructions);
  if (CViewArrow* arrow = CViewArrow::Current()) arrow->SetFinished();
  // Removing the confirmation also ends its modal hold (the list forgets it).
  if (CBaseEffect* popup = FirstPopupOrHint(effects_)) effects_.Remove(popup);
  if (target->GetViewType() != "base") {
    SwitchView(view);
    return;
  }
  TZoomRect zoom;
  const TZoomRect* source = nullptr;
  auto* entity = currentView_ && !entityId.empty() ? CastByTag<CEntity>(currentView_->FindEntity(entityId)) : nullptr;
  if (const TBatchImage* picture = entity ? entity->GetModel() : nullptr) {
    zoom = TZoomRect{static_cast<float>(picture->x), static_cast<float>(picture->y),
                     static_cast<float>(picture->width), static_cast<float>(picture->height)};
    source = &zoom;
  }
  GetViewBack()->Close();
  // One switch at a time: it ends by entering the location with whatever view is then
  // current. Each switch draws the whole quest every frame until it ends, so switches
  // asked for in a loop piled up and slowed every later frame.
  if (auto* running = static_cast<CViewSwitcher*>(viewSwitcher_.Get()); running && running->IsRunning()) {
    SwitchView(view);
    return;
  }
  // The switch opens itself as a top-level window, which owns it from then on.
  viewSwitcher_ = new CViewSwitcher(this, view, source);
}
