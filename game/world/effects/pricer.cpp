#include "game/world/effects/pricer.h"

#include <algorithm>

#include "anim/core/engine_access.h"
#include "anim/core/handle.h"
#include "anim/models/sprite_transform_model.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/assets/batch.h"
#include "engine/math/float_math.h"
#include "engine/strings/flag_text.h"
#include "engine/strings/money_text.h"
#include "engine/util/number_in_range.h"
#include "game/world/entity.h"
#include "game/world/script/quest_host.h"

CPricer::CPricer(CEntity* entity) : entity_(entity) {
  animator_ = std::make_unique<CAnimator>();
  animator_->SetTexturePool(GlobalTexturePool());
  animator_->Load("effects/pricer.xml", false);
  // An effect file that lacks one of the handles or models read here (damaged or edited
  // content) gives a null one: each is checked, so the effect plays without that part
  // instead of crashing on it. The same goes for an effect made without its object.
  // Read as the offer reads it: only NaN and what lies past the int range are mended.
  const int64_t price = entity ? ReadWholeNumber(entity->GetValue("price"), "price") : 0;
  text_ = FormatMoneyText(Localize("money_template"), price);
  if (auto* label = CastByTag<CText>(animator_->GetModel("text"))) label->SetText(text_);
  auto* priceModel = CastByTag<CSpriteTransformModel>(animator_->GetModel("price"));
  const int32_t h = priceModel ? priceModel->GetHeight() : 0;
  const int32_t objectHeight = entity && entity->GetModel() ? entity->GetModel()->height : 0;
  CVectorHandle* objectPos =
      entity && entity->GetAnimator() ? AsVectorHandle(entity->GetAnimator()->GetHandle("pos.h")) : nullptr;
  const TVec2 at = objectPos ? objectPos->GetValue() : TVec2(0.0f, 0.0f);
  const float y = std::max(at.y - static_cast<float>(h / 2 + objectHeight / 2), static_cast<float>(h / 4));
  if (CVectorHandle* pos = AsVectorHandle(animator_->GetHandle("pos.h"))) pos->SetValue(TVec2(at.x, y));
  animator_->Update(0.0f);
  finished_ = false;
  Update(0.0f);
}

void CPricer::Update(float) {
  if (entity_.IsNull() || FlagFromText(entity_->GetValue("placed"), false)) {
    finished_ = true;
    return;
  }
  CQuestHost* quest = entity_->GetQuest();
  const bool shown = quest && !quest->HasPendingEvent() && entity_->GetView() == quest->GetCurrentView();
  const float objectTrans = entity_->GetAnimator() ? entity_->GetAnimator()->GetHandleFloat("trans.h") : 0.0f;
  if (CFloatHandle* trans = AsFloatHandle(animator_->GetHandle("trans.h"))) trans->SetValue(shown ? objectTrans : 0.0f);
  animator_->Update(0.0f);
}
