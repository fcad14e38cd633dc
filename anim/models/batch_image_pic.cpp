// TBatchImage's operations with the sprite models. The image lives in the engine, which
// does not see the animation layer; the members that fill or make sprite models are
// defined here, beside them.

#include <memory>

#include "anim/core/animator.h"
#include "anim/models/sprite_anim_model.h"
#include "engine/assets/batch.h"

namespace {

// The picture of an image: an animator holding one sprite model named "pic".
class CBatchImagePic : public IBatchImagePic {
 public:
  void Draw() override { animator.Draw(); }
  CAnimator animator;
};

void ShowImage(const TBatchImage& image, CSpriteAnimModel& model) {
  model.SetTexture(image.texture);
  model.SetSourceRect(image.source.left, image.source.top, image.source.right, image.source.bottom);
}

}  // namespace

void TBatchImage::ApplyTo(CSpriteAnimModel& model) const {
  ShowImage(*this, model);
  model.pos.SetValue(TVec2(static_cast<float>(width / 2 + x), static_cast<float>(height / 2 + y)));
}

CAnimator* TBatchImage::MakePic() {
  auto made = std::make_unique<CBatchImagePic>();
  if (atlas != nullptr) made->animator.SetTexturePool(atlas->pool);
  auto* model = new CSpriteAnimModel(&made->animator, "pic");
  ShowImage(*this, *model);
  model->pos.SetValue(TVec2(static_cast<float>(width) * 0.5f + static_cast<float>(x),
                            static_cast<float>(height) * 0.5f + static_cast<float>(y)));
  made->animator.Models().push_back(model);
  model->Update(0.1f);
  CAnimator* animator = &made->animator;
  pic = std::move(made);
  return animator;
}

void TBatchImage::CopyWithPic(std::unique_ptr<TBatchImage>& destination) const {
  destination = std::make_unique<TBatchImage>(*this);
  destination->MakePic();
}
