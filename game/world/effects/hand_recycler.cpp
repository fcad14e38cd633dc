#include "game/world/effects/hand_recycler.h"

#include "anim/core/handle.h"
#include "anim/models/sprite_anim_model.h"
#include "anim/particles/particle_models.h"
#include "engine/assets/batch.h"
#include "game/world/entity.h"
#include "game/world/movers/recycle_mover.h"
#include "game/world/script/quest_host.h"
#include "ui/cursors.h"

namespace {

TTexturePool* QuestPool(CEntity* entity) {
  CQuestHost* quest = entity ? entity->GetQuest() : nullptr;
  return quest ? quest->GetPool() : nullptr;
}

TVec2 CursorPoint() {
  int x = 0, y = 0;
  GetCursorPosition(&x, &y);
  return TVec2(static_cast<float>(x), static_cast<float>(y));
}

}  // namespace

CHandRecycler2::CHandRecycler2(CEntity* entity, const std::string& file, const std::string& animation)
    : CScriptMover(QuestPool(entity), file, animation), entity_(entity) {
  // An effect file that lacks one of the handles or models read here (damaged or edited
  // content) gives a null one: each is checked, so the effect plays without that part
  // instead of crashing on it. The same goes for an effect made without its object.
  quest_ = entity ? entity->GetQuest() : nullptr;
  const TBatchImage* image = entity ? entity->GetModel() : nullptr;
  if (entity) {
    entity->CDrawableEntity::Update(0.0f);
    entity->CDrawableEntity::Update(0.0f);
  }
  if (CSpriteAnimModel* sprite = FindSpriteModel(animator_.get(), "entity"); sprite && image) image->ApplyTo(*sprite);
  auto* shards = CastByTag<CBreakParticleSystem>(animator_->GetModel("break_part"));
  if (shards && image) {
    const TShardGrid grid = ShardGridFor(image->width, image->height, 0.0625);
    const TVec2 cursor = CursorPoint();
    if (AimShards(*shards, *image, cursor.x - static_cast<float>(image->width / 2),
                  cursor.y - static_cast<float>(image->height / 2), grid, grid.records)) {
      reserved_ = grid.records;
      gridX_ = grid.columns;
      gridY_ = grid.rows;
    }
  }
  Start();
}

void CHandRecycler2::Update(float dt) {
  if (entity_.IsNull()) {
    // The object went by other means (a script deleted it): the effect ends, or it would
    // go on to delete a freed pointer.
    finished_ = true;
    return;
  }
  CVectorHandle* follow = AsVectorHandle(animator_->GetHandle("pos.h"));
  if (!follow) follow = AsVectorHandle(animator_->GetHandle("entity.pos"));
  if (follow) follow->SetValue(CursorPoint());
  CScriptMover::Update(dt);
  if (!finished_) return;
  // Deleted through the host: the hand is emptied at once, never left holding it freed.
  CEntity* entity = entity_.Get();
  entity_ = nullptr;
  if (quest_ && quest_->GetHand() == entity) {
    quest_->DeleteHeldEntity();
  } else {
    entity->Destroy();
  }
}
