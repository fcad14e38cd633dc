#pragma once
// What the window layer does to the models of its animators: make a sprite model, show
// a picture on it, read its size; make a caption text model and change its text. One
// place to follow the model classes as they grow.

#include <cstdint>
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

// A text model centred in a box, added to the owner's model list; null when text
// models are not available.
CHandle* NewCaptionModel(CAnimator* owner, const std::string& name, int32_t boxWidth, int32_t boxHeight,
                         const std::string& text, const std::string& font, int32_t size, uint32_t colour);
void SetCaptionText(CHandle* model, const std::string& text);
