#include "game/world/effects/quest_hint_effect.h"

#include "anim/core/animation.h"
#include "anim/core/handle.h"
#include "game/world/arrow.h"
#include "game/world/entity.h"
#include "game/world/script/quest_host.h"
#include "game/world/view.h"

namespace {

// Where the marker goes in the entity's view: on its "entity" part; an exit arrow has
// none and is only its areas, so the marker goes on the middle of the first (read as an
// entity part it would be 0, 0: the marker sat in the screen's corner).
TPoint MarkedPoint(CEntity& entity) {
  if (auto* arrow = CastByTag<CArrow>(&entity); arrow && !arrow->Areas().empty()) {
    const TRect& area = arrow->Areas().front();
    return TPoint((area.left + area.right) / 2, (area.top + area.bottom) / 2);
  }
  return entity.GetEntityPartPos();
}

}  // namespace

CQuestHintEffect::CQuestHintEffect(CEntity* entity) {
  CView* view = entity ? entity->GetView() : nullptr;
  point_ = entity ? MarkedPoint(*entity) : TPoint(0, 0);
  if (view) point_ = view->ToScreenPoint(point_);
  CQuestHost* quest = entity ? entity->GetQuest() : nullptr;
  Begin(quest ? quest->GetPool() : nullptr);
}

CQuestHintEffect::CQuestHintEffect(TTexturePool* pool, int32_t x, int32_t y) : point_(x, y) { Begin(pool); }

void CQuestHintEffect::Begin(TTexturePool* pool) {
  animator_.SetTexturePool(pool);
  animator_.Load("effects/quest_hint.xml", false);
  if (CVectorHandle* pos = AsVectorHandle(animator_.GetHandle("pos.h")))
    pos->SetValue(TVec2(static_cast<float>(point_.x), static_cast<float>(point_.y)));
  finished_ = false;
  animator_.SetAnimation("go");
  Update(0.0f);
}

void CQuestHintEffect::Start() { animator_.SetAnimation("go"); }

void CQuestHintEffect::Update(float dt) {
  animator_.Update(dt);
  CAnimator::CAnim* anim = animator_.GetCurrentAnimation();
  if (anim && anim->GetTime() > 0.0f && !animator_.HasLiveParticles()) finished_ = true;
}
