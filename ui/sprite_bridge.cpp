#include "ui/sprite_bridge.h"

#include "anim/core/model_factory.h"

// The sprite model classes are not in the animation layer yet: models are made through
// the factory's "sprite" keyword, and pictures and sizes wait for the model class.

CHandle* NewSpriteModel(CAnimator* owner, const std::string& name) { return CreateModel(owner, "sprite", name); }

void ShowSpritePicture(CHandle* model, const TSafePointer<TTexture*>& texture, const TRect* source) {}

TVec2 SpriteModelSize(CHandle* model) { return TVec2(); }
