#include "ui/model_bridge.h"

#include "anim/models/sprite_anim_model.h"

// Text models are not in the animation layer yet: captions wait for them.

CHandle* NewSpriteModel(CAnimator* owner, const std::string& name) { return new CSpriteAnimModel(owner, name); }

void ShowSpritePicture(CHandle* model, const TSafePointer<TTexture*>& texture, const TRect* source) {
  CSpriteAnimModel* sprite = CastByTag<CSpriteAnimModel>(model);
  if (!sprite) return;
  sprite->SetTexture(texture);
  if (source) sprite->SetSourceRect(source->left, source->top, source->right, source->bottom);
}

TVec2 SpriteModelSize(CHandle* model) {
  const CSpriteTransformModel* sprite = CastByTag<CSpriteTransformModel>(model);
  if (!sprite) return TVec2();
  return TVec2(static_cast<float>(sprite->GetWidth()), static_cast<float>(sprite->GetHeight()));
}

CHandle* NewCaptionModel(CAnimator* owner, const std::string& name, int32_t boxWidth, int32_t boxHeight,
                         const std::string& text, const std::string& font, int32_t size, uint32_t colour) {
  return nullptr;
}

void SetCaptionText(CHandle* model, const std::string& text) {}
