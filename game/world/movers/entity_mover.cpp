/*
 * Flies an entity from its place on the screen to its place in a panel and delivers it there. The
 * constructor works out both ends and the final scale; Update waits until the path has stopped and
 * the particles are gone, then hands the entity over. An early OnFinish takes the same way, so
 * delivery happens in one method.
 */
#include "game/world/movers/entity_mover.h"

#include "engine/math/logical_screen.h"
#include "game/world/collect_panel.h"
#include "game/world/effects/carried_entity.h"
#include "game/world/effects/play_snd_effect.h"
#include "game/world/entity.h"
#include "game/world/script/quest_host.h"
#include "game/world/view.h"
#include "platform/runtime/random.h"

CEntityMover::CEntityMover(CEntity* entity, const std::string& file, TWindow* panel, ICollectPanel* content)
    : CMover(entity, file), entity_(entity), panel_(panel), content_(content) {
  quest_ = entity ? entity->GetQuest() : nullptr;
  // Noted at launch, because the destructor frees an undelivered entity only if it came out of a
  // view.
  fromView_ = entity && entity->GetLocation() == kEntityInView;
  // Set before SetPath, which uses the end scale to find the centre of the picture at the target.
  if (content_) SetScaleEnd(content_->GetItemScale(entity));
  TPoint start = entity ? entity->GetPosition() : TPoint(0, 0);
  if (entity && entity->GetLocation() != kEntityInTools && entity->GetView())
    start = entity->GetView()->ToScreenPoint(start);
  TPoint target = content_ ? content_->GetItemPos(entity) : TPoint(0, 0);
  // Moves the target down as if the panel's bottom edge were at the bottom of the screen, wherever
  // the panel stands now.
  if (panel) target.y += kScreenHeight - (panel->GetAbsRect().bottom - panel->GetAbsRect().top);
  SetPath(start, target);
  if (quest_) {
    static const char* const kSounds[] = {"sounds/pick_obj_1.ogg", "sounds/pick_obj_2.ogg", "sounds/pick_obj_3.ogg"};
    auto* sound = new CPlaySndEffect(kSounds[RandomInt(0, 3)], false);
    quest_->AddEffect(sound);
    sound->Start();
  }
}

CEntityMover::~CEntityMover() {
  // Out of a view it belongs to the flight; out of a panel its place still holds it.
  // A flight ended before delivery frees what it carries, or nothing ever would.
  if (fromView_) DeleteIfCarried(entity_.Get());
}

void CEntityMover::Update(float dt) {
  CMover::Update(dt);
  if (entity_.IsNull()) {
    finished_ = true;
    return;
  }
  if (PathStopped() && started_ && !animator_.HasLiveParticles()) {
    HandOver();
    finished_ = true;
  }
}

void CEntityMover::HandOver() {
  CEntity* entity = entity_.Get();
  // Cleared before the callbacks, so a second call finds nothing to deliver and the destructor
  // leaves the delivered entity alone.
  entity_ = nullptr;
  if (!entity) return;
  entity->SetState(kEntityInPanel);
  if (content_) content_->TakeEntity(entity);
  entity->CallScriptFunction("OnPicked", "", true);
}
