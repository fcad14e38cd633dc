#include "ui/buttons/button_images.h"

#include "anim/core/handle.h"
#include "engine/assets/batch.h"
#include "engine/assets/texture_pool.h"

namespace {

TSafePointer<TTexture*> PoolPicture(TTexturePool* pool, const std::string& name) {
  return pool ? pool->GetTexture(name) : TSafePointer<TTexture*>();
}

// Size of a picture: its atlas rectangle when it has one, else the texture's.
void SizeOf(const TSafePointer<TTexture*>& texture, int32_t* width, int32_t* height) {
  *width = *height = 0;
  if (const TRect* item = AtlasRectOf(texture)) {
    *width = item->right - item->left;
    *height = item->bottom - item->top;
  } else if (texture.IsSet()) {
    *width = texture->GetWidth();
    *height = texture->GetHeight();
  }
}

}  // namespace

// Every state shows the whole picture (0, 0, width, height), as the sprite does when it
// first shows the normal one, so the face does not shift by a pixel between states.
void TButtonImages::LoadFromPool(TTexturePool* pool, const std::string& image) {
  const std::string base = "buttons/" + image;
  normal.texture = PoolPicture(pool, base);
  SizeOf(normal.texture, &width, &height);
  normal.source = TRect(0, 0, width, height);
  TButtonPicture* states[3] = {&down, &move, &gray};
  const char* suffixes[3] = {"_down", "_move", "_gray"};
  for (int i = 0; i < 3; ++i) {
    TSafePointer<TTexture*> texture = PoolPicture(pool, base + suffixes[i]);
    states[i]->texture = texture.IsSet() ? texture : normal.texture;
    states[i]->source = normal.source;
  }
}

namespace {

// The page texture with the item's rectangle on the page as the source rectangle.
TButtonPicture AtlasPicture(TBatchItem* item) {
  TButtonPicture picture;
  picture.texture = *item;
  SetAtlasRect(picture.texture, nullptr);
  picture.source = item->rect;
  return picture;
}

}  // namespace

void TButtonImages::LoadFromAtlas(TBatch* atlas, const std::string& image) {
  TBatchItem* item = atlas ? atlas->FindItem(image) : nullptr;
  if (item) {
    normal = AtlasPicture(item);
    width = item->rect.right - item->rect.left;
    height = item->rect.bottom - item->rect.top;
  }
  TButtonPicture* states[3] = {&down, &move, &gray};
  const char* suffixes[3] = {"_down", "_move", "_gray"};
  for (int i = 0; i < 3; ++i) {
    TBatchItem* state = atlas ? atlas->FindItem(image + suffixes[i]) : nullptr;
    if (state) {
      *states[i] = AtlasPicture(state);
    } else {
      *states[i] = normal;
    }
  }
}

bool SpriteModelHit(CHandle* model, int32_t width, int32_t height, float x, float y) {
  if (!model) return false;
  CVectorHandle* pos = AsVectorHandle(model->FindChild("pos"));
  CFloatHandle* scale = AsFloatHandle(model->FindChild("scale"));
  // A model without "pos" (a malformed file) was read through a null handle.
  if (!pos) return false;
  const TVec2 p = pos->GetValue();
  const float s = scale ? scale->GetValue() : 1.0f;
  const float halfW = static_cast<float>(width) * s / 2.0f;
  const float halfH = static_cast<float>(height) * s / 2.0f;
  return p.x - halfW < x && x < p.x + halfW && p.y - halfH < y && y < p.y + halfH;
}
