#include "game/world/effects/view_arrow.h"

#include "anim/core/handle.h"

CViewArrow* CViewArrow::current_ = nullptr;

CViewArrow::CViewArrow(TTexturePool* pool, float angle, int32_t x, int32_t y) {
  animator_ = std::make_unique<CAnimator>();
  animator_->SetTexturePool(pool);
  animator_->Load("effects/view_arrow.xml", false);
  // An effect file that lacks one of the handles or models read here (damaged or edited
  // content) gives a null one: each is checked, so the effect plays without that part
  // instead of crashing on it.
  const TVec2 at(static_cast<float>(x), static_cast<float>(y));
  if (CVectorHandle* pos = AsVectorHandle(animator_->GetHandle("pos.h"))) pos->SetValue(at);
  if (CVectorHandle* burst = AsVectorHandle(animator_->GetHandle("expl.cpos"))) burst->SetValue(at);
  if (CFloatHandle* turn = AsFloatHandle(animator_->GetHandle("angle.h"))) turn->SetValue(angle / 180.0f * -3.14152f);
  animation_ = "start";
  animator_->SetAnimation("start");
  animator_->Update(0.0f);
  current_ = this;
  finished_ = false;
}

CViewArrow::~CViewArrow() {
  if (current_ == this) current_ = nullptr;
}
