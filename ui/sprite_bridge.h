#pragma once
// What the window layer does to sprite models of its animators: make one, show a
// picture on it, read its size. One place to follow the sprite models as they grow.

#include <string>

#include "engine/assets/texture.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"
#include "engine/safe/safe_pointer.h"

class CAnimator;
class CHandle;

// A new sprite model of the owner (not yet in its model list), or null when sprite
// models are not available.
CHandle* NewSpriteModel(CAnimator* owner, const std::string& name);
// The model shows the texture; with a source rectangle only that part of it.
void ShowSpritePicture(CHandle* model, const TSafePointer<TTexture*>& texture, const TRect* source);
// Width and height of what the model shows; (0, 0) for anything but a sprite model.
TVec2 SpriteModelSize(CHandle* model);
