#include "game/world/effects/expert_complete_effect.h"

namespace {
constexpr float kDuration = 4.0f;
CExpertCompleteEffect* g_current = nullptr;
}  // namespace

CExpertCompleteEffect::CExpertCompleteEffect(TTexturePool* pool) {
  animator_.SetTexturePool(pool);
  animator_.Load("effects/expert_complete.xml", false);
  animator_.SetAnimation("start");
  g_current = this;
}

CExpertCompleteEffect::~CExpertCompleteEffect() {
  // Only the current one lets go: an older one must not clear a newer one.
  if (g_current == this) g_current = nullptr;
}

CExpertCompleteEffect* CExpertCompleteEffect::GetCurrent() { return g_current; }

void CExpertCompleteEffect::Update(float dt) {
  elapsed_ += dt;
  if (elapsed_ >= kDuration) finished_ = true;
  animator_.Update(dt);
}
