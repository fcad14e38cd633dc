#pragma once
// Atlas images (TBatchImage) meet the sprite models: an image given to a sprite model,
// and an image's own one-model animator (its "pic") that draws it.

#include <memory>

#include "anim/core/animator.h"
#include "engine/assets/batch.h"

class CSpriteAnimModel;

// The picture of an image: an animator holding one sprite model named "pic".
class CBatchImagePic : public IBatchImagePic {
 public:
  void Draw() override { animator.Draw(); }
  CAnimator animator;
};

// Gives the model the image's texture (atlas word included) and source rectangle, and
// puts it at the image's centre (halves rounded toward zero).
void ApplyBatchImageTo(const TBatchImage& image, CSpriteAnimModel& model);
// Makes the image's picture (replacing any): the atlas's pool, one sprite model at the
// exact centre of the image, updated once.
CBatchImagePic* MakeBatchImagePic(TBatchImage& image);
// A copy of the image (resolved again) with a picture of its own.
std::unique_ptr<TBatchImage> CopyBatchImageWithPic(const TBatchImage& image);
// The image's picture, or null.
CBatchImagePic* GetBatchImagePic(const TBatchImage& image);
