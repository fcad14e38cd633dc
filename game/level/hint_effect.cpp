/*
 * The constructor loads the animator and puts the ingredient's picture into its "sprite" model,
 * Start begins the animation, and Update raises finished_ once nothing plays any more.
 */
#include "game/level/hint_effect.h"

#include "anim/core/animation.h"
#include "anim/core/handle.h"
#include "game/level/game.h"
#include "game/level/ingredient.h"
#include "ui/model_bridge.h"

CHintEffect::CHintEffect(CGame* owner, const std::string& file, CIngridient* object) {
  animator_.SetTexturePool(owner->GetTexturePool());
  animator_.Load(file, false);
  if (object) {
    const TRect& image = object->GetSource();
    const int32_t width = image.right - image.left, height = image.bottom - image.top;
    // The ingredient itself draws the left half: of an image 100 wide starting at column 0, the
    // marker takes columns 50 to 99.
    const TRect lit(image.left + width / 2, image.top, image.right, image.bottom);
    ShowSpritePicture(animator_.GetModel("sprite"), object->GetTexture(), &lit);
    // A quarter of the image's width is the middle of the drawn half.
    if (CVectorHandle* pos = AsVectorHandle(animator_.GetHandle("pos.h")))
      pos->SetValue(TVec2(float(object->x + width / 4), float(object->y + height / 2)));
  }
  animator_.Update(0.01f);
}

void CHintEffect::Update(float dt) {
  CAnimator::CAnim* current = animator_.GetCurrentAnimation();
  if ((!current || !current->IsPlaying()) && !animator_.HasLiveParticles()) finished_ = true;
  animator_.Update(dt);
}
