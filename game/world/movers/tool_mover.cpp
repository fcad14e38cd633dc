#include "game/world/movers/tool_mover.h"

#include <cmath>

#include "anim/core/anim_function.h"
#include "anim/core/animation.h"
#include "anim/core/spline.h"
#include "anim/models/sprite_anim_model.h"
#include "engine/assets/batch.h"
#include "game/world/collect_panel.h"
#include "game/world/effects/carried_entity.h"
#include "game/world/entity.h"
#include "game/world/script/quest_host.h"
#include "ui/cursors.h"

namespace {

TTexturePool* PoolOf(CEntity* entity) {
  CQuestHost* quest = entity ? entity->GetQuest() : nullptr;
  return quest ? quest->GetPool() : nullptr;
}

}  // namespace

CToolMover::CToolMover(CEntity* entity)
    : CScriptMover(PoolOf(entity), "effects/tool_move.xml", "start"), entity_(entity) {
  // An effect file that lacks one of the handles or models read here (damaged or edited
  // content) gives a null one: each is checked, so the effect plays without that part
  // instead of crashing on it. The same goes for an effect made without its object.
  quest_ = entity ? entity->GetQuest() : nullptr;
  if (CSpriteAnimModel* sprite = FindSpriteModel(animator_.get(), "entity"); sprite && entity && entity->GetModel())
    entity->GetModel()->ApplyTo(*sprite);
  const TPoint at = entity ? entity->GetEntityPartPos() : TPoint(0, 0);
  const double dx = 960 - at.x, dy = at.y - 15;
  flightTime_ = static_cast<float>(std::sqrt(dx * dx + dy * dy) / 500.0);
  if (CAnimator::CAnim* start = animator_->GetAnimation("start")) {
    if (auto* pos = CastByTag<CAnimFunction2D>(start->GetFunction("pos"))) {
      EditSplineKeys(pos->spline, [&](std::vector<TSplineKey<TVec2>>& keys) {
        keys[0].val = TVec2(static_cast<float>(at.x), static_cast<float>(at.y));
        if (keys.size() > 1) keys[1].t = flightTime_;
      });
    }
    if (auto* trans = CastByTag<CAnimFunction1D>(start->GetFunction("trans"))) {
      EditSplineKeys(trans->spline, [&](std::vector<TSplineKey<float>>& keys) {
        if (keys.size() > 1) keys[1].t = 0.8f * flightTime_;
        if (keys.size() > 2) keys[2].t = flightTime_;
      });
    }
  }
  if (GetCursor() != "default") SetCursor("default");
  Update(0.01f);
  Update(0.01f);
  if (entity_.IsSet()) entity_->CDrawableEntity::Update(0.0f);
}

CToolMover::~CToolMover() {
  // A tool never handed over belongs to no panel: without this it would never be freed.
  if (!handedOver_) DeleteIfCarried(entity_.Get());
}

void CToolMover::Update(float dt) {
  if (entity_.IsNull() && !handedOver_) {
    // The tool is gone: nothing to hand over, and handing it would use freed memory.
    finished_ = true;
    handedOver_ = true;
    return;
  }
  const bool wasFinished = finished_;
  CScriptMover::Update(dt);
  if (finished_ && !wasFinished) OnFinish();
}

void CToolMover::OnFinish() {
  // Once only: a second finish would have the tools panel take the tool twice.
  if (handedOver_) return;
  handedOver_ = true;
  CEntity* entity = entity_.Get();
  entity_ = nullptr;
  if (!entity) return;
  ICollectPanel* tools = quest_ ? quest_->GetToolsContent() : nullptr;
  if (tools) tools->TakeEntity(entity);
  entity->SetState(kEntityInTools);
}
