#include "anim/models/batch_image_pic.h"

#include "anim/models/sprite_anim_model.h"

namespace {

void ShowImage(const TBatchImage& image, CSpriteAnimModel& model) {
  model.SetTexture(image.texture);
  model.SetSourceRect(image.source.left, image.source.top, image.source.right, image.source.bottom);
}

}  // namespace

void ApplyBatchImageTo(const TBatchImage& image, CSpriteAnimModel& model) {
  ShowImage(image, model);
  model.pos.SetValue(TVec2(static_cast<float>(image.width / 2 + image.x), static_cast<float>(image.height / 2 + image.y)));
}

CBatchImagePic* MakeBatchImagePic(TBatchImage& image) {
  auto pic = std::make_unique<CBatchImagePic>();
  if (image.atlas != nullptr) pic->animator.SetTexturePool(image.atlas->pool);
  auto* model = new CSpriteAnimModel(&pic->animator, "pic");
  ShowImage(image, *model);
  model->pos.SetValue(TVec2(static_cast<float>(image.width) * 0.5f + static_cast<float>(image.x),
                            static_cast<float>(image.height) * 0.5f + static_cast<float>(image.y)));
  pic->animator.Models().push_back(model);
  model->Update(0.1f);
  CBatchImagePic* made = pic.get();
  image.pic = std::move(pic);
  return made;
}

std::unique_ptr<TBatchImage> CopyBatchImageWithPic(const TBatchImage& image) {
  auto copy = std::make_unique<TBatchImage>(image);
  MakeBatchImagePic(*copy);
  return copy;
}

CBatchImagePic* GetBatchImagePic(const TBatchImage& image) { return dynamic_cast<CBatchImagePic*>(image.pic.get()); }
