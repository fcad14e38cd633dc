#include "game/world/effects/mouse_over.h"

#include <algorithm>

#include "anim/core/animation.h"
#include "anim/particles/cre_func_texture.h"
#include "game/world/entity.h"
#include "game/world/movers/script_mover.h"
#include "game/world/script/quest_host.h"
#include "game/world/view.h"

std::vector<CMouseOver*> CMouseOver::live_;

CMouseOver::CMouseOver(CEntity* entity, const std::string& file) {
  CView* view = entity ? entity->GetView() : nullptr;
  CQuestHost* quest = entity ? entity->GetQuest() : nullptr;
  animator_.SetTexturePool(quest ? quest->GetPool() : nullptr);
  animator_.SetAtlas(view ? view->GetAtlas() : nullptr);
  animator_.Load(file, false);
  // An effect file that lacks one of the handles or models read here (damaged or edited
  // content) gives a null one: each is checked, so the effect plays without that part
  // instead of crashing on it. The same goes for an effect made without its object.
  if (entity) {
    TPoint at = entity->GetEntityPartPos();
    if (view) {
      at = view->ToScreen(at);
      at.x += view->GetAbsRect().left;
      at.y += view->GetAbsRect().top;
    }
    if (CVectorHandle* pos = AsVectorHandle(animator_.GetHandle("stars.cpos.pos")))
      pos->SetValue(TVec2(static_cast<float>(at.x), static_cast<float>(at.y)));
    const TBatchImage* model = entity->GetModel();
    if (auto* stars = CastByTag<TCreFuncV2_RNDTex>(animator_.GetHandle("stars.cpos")); stars && model) {
      if (model->textured) {
        stars->SetSprite(model->name);
      } else {
        stars->SetRect(0, 0, model->width, model->height);
      }
    }
  }
  animator_.SetAnimation("star");
  animator_.Update(0.0f);
  live_.push_back(this);
  finished_ = false;
}

CMouseOver::~CMouseOver() { live_.erase(std::remove(live_.begin(), live_.end(), this), live_.end()); }

void CMouseOver::Update(float dt) {
  animator_.Update(dt);
  const std::string current = animator_.GetCurrentAnimationName();
  if (current == "star") {
    if (CurrentAnimationStopped(animator_) && !animator_.HasLiveParticles()) finished_ = true;
  } else if (current == "stop") {
    if (!animator_.HasLiveParticles()) finished_ = true;
  }
}

void CMouseOver::Stop() {
  for (CMouseOver* effect : std::vector<CMouseOver*>(live_)) effect->animator_.SetAnimation("stop");
}
