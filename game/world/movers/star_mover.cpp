/*
 * Flies a star to the first star slot of the build panel while it shrinks or grows to slot size
 * and turns once. The quest is told on arrival, and the entity is deleted straight after. The
 * destructor frees a star that never arrived.
 */
#include "game/world/movers/star_mover.h"

#include <algorithm>

#include "game/world/effects/carried_entity.h"
#include "game/world/entity.h"
#include "game/world/script/quest_host.h"
#include "game/world/view.h"

CStarMover::CStarMover(CEntity* entity, const std::string& file) : CMover(entity, file), entity_(entity) {
  quest_ = entity ? entity->GetQuest() : nullptr;
  TPoint start = entity ? entity->GetPosition() : TPoint(0, 0);
  if (entity && entity->GetView()) start = entity->GetView()->ToScreenPoint(start);
  // A picture of no size counts as one pixel (the end scale divided by zero).
  const double w = image_.width > 0 ? image_.width : 1, h = image_.height > 0 ? image_.height : 1;
  // The smaller ratio keeps the proportions within 31 × 31: a 62 × 31 picture gets 0.5 and ends as
  // 31 × 15.5.
  const double endScale = std::min(31.0 / w, 31.0 / h);
  TPoint target(0, 0);
  TWindow* panel = quest_ ? quest_->GetBuildPanel() : nullptr;
  // Without a slot or a panel the target stays at the screen's corner (0, 0).
  if (quest_ && quest_->GetStarSlotPos(0, &target) && panel) {
    target = panel->ToScreen(target);
    target.x += panel->GetAbsRect().left;
    target.y += panel->GetAbsRect().top;
  }
  // Set directly because SetPath needs it for the end centre; SetScaling below writes it into the
  // spline.
  endScale_ = endScale;
  SetPath(start, target);
  SetScaling(1.0, endScale);
  SetRotation(0.0, 360.0);
}

CStarMover::~CStarMover() { DeleteIfCarried(entity_.Get()); }

void CStarMover::Update(float dt) {
  CMover::Update(dt);
  if (entity_.IsNull()) {
    finished_ = true;
    return;
  }
  if (!started_ || !PathStopped()) return;
  if (!animator_.HasLiveParticles()) finished_ = true;
  if (entity_->GetLocation() == kEntityFlying) Arrive();
}

void CStarMover::OnFinish() { Arrive(); }

// Once only: the path's end and OnFinish both arrive, and the star would count twice.
void CStarMover::Arrive() {
  if (arrived_) return;
  arrived_ = true;
  CEntity* entity = entity_.Get();
  // Cleared first, so the destructor can't free the star again; the entity itself still exists
  // while the quest counts it.
  entity_ = nullptr;
  if (quest_) quest_->OnStarArrived();
  if (entity) delete entity;
}
