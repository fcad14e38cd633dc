#pragma once
// The state pictures of a button (normal, down, move, gray), each a texture and the
// part of it that is shown, and the hit test against the sprite model that shows them.

#include <string>

#include "engine/assets/texture.h"
#include "engine/math/rect.h"
#include "engine/safe/safe_pointer.h"

class CHandle;
class TBatch;
class TTexturePool;

struct TButtonPicture {
  TSafePointer<TTexture*> texture;
  TRect source;
};

struct TButtonImages {
  TButtonPicture normal, down, move, gray;
  int32_t width = 0;  // of the normal picture
  int32_t height = 0;

  // "buttons/" + image, + "_down", + "_move", + "_gray" from the pool; a missing state
  // shows the normal picture.
  void LoadFromPool(TTexturePool* pool, const std::string& image);
  // The atlas items image, image + "_down", ... of the atlas.
  void LoadFromAtlas(TBatch* atlas, const std::string& image);
};

// The model's picture, scaled about its "pos" by its "scale", strictly contains the point.
bool SpriteModelHit(CHandle* model, int32_t width, int32_t height, float x, float y);
