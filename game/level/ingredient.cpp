#include "game/level/ingredient.h"

#include "engine/assets/batch.h"

CIngridient::CIngridient(int32_t x, int32_t y, int32_t level, const std::string& type, const std::string& id,
                         CPlace* place)
    : IObject(x, y, level), type_(type), id_(id), place_(place) {}

void CIngridient::SetTexture(const std::string& name, TBatch* atlas) {
  textureName_ = name;
  TBatchItem* item = atlas ? atlas->FindItem(name) : nullptr;
  if (!item) return;
  source_ = item->rect;
  texture_ = item->Get();
}

void CIngridient::Update(float dt) {
  if (fade == kFadingIn) {
    alpha += 0.5f * dt;
    if (alpha > 1.0f) alpha = 1.0f, fade = kSteady;
  } else if (fade == kFadingOut) {
    alpha -= 0.5f * dt;
    if (alpha < 0.0f) alpha = 0.0f, removed_ = true;
  }
}

bool CIngridient::HitTest(int32_t px, int32_t py) const {
  const int32_t halfWidth = (source_.right - source_.left) / 2;
  if (px < x || px > x + halfWidth || py < y || py > y + (source_.bottom - source_.top)) return false;
  const TTexture* page = texture_.Get();
  return page && page->IsOpaqueAt(float(source_.left + px - x), float(source_.top + py - y));
}
