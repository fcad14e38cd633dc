#include "ui/model_bridge.h"

#include "anim/core/model_factory.h"

// The sprite and text model classes are not in the animation layer yet: sprite models
// are made through the factory's "sprite" keyword, and pictures, sizes and captions
// wait for the model classes.

CHandle* NewSpriteModel(CAnimator* owner, const std::string& name) { return CreateModel(owner, "sprite", name); }

void ShowSpritePicture(CHandle* model, const TSafePointer<TTexture*>& texture, const TRect* source) {}

TVec2 SpriteModelSize(CHandle* model) { return TVec2(); }

CHandle* NewCaptionModel(CAnimator* owner, const std::string& name, int32_t boxWidth, int32_t boxHeight,
                         const std::string& text, const std::string& font, int32_t size, uint32_t colour) {
  return nullptr;
}

void SetCaptionText(CHandle* model, const std::string& text) {}
