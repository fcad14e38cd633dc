#pragma once
// A picture on the table: an atlas image alone, or an animation file of the level's
// folder whose picture model "effect" shows the image.

#include <memory>
#include <string>

#include "anim/core/animator.h"
#include "engine/math/vec.h"
#include "game/level/table_object.h"

class TBatch;
class TTexturePool;

class CDrawable : public IObject {
 public:
  KV_CLASS_TAG(CDrawable, IObject)

  using IObject::IObject;

  // The atlas image alone, centred on the image's middle: its vector handle "pos"
  // ("pos.h") drives the picture's "effect.pos".
  void SetPicture(const std::string& textureName, TTexturePool* pool, TBatch* atlas);
  // The animation file playing "start"; its model "effect" shows the image when one is
  // named. Its "pos.h" lies a quarter of the "effect" picture in from the top-left
  // corner, at (x, y) without such a model.
  void SetAnimation(const std::string& file, const std::string& textureName, TTexturePool* pool, TBatch* atlas);

  void Draw() override;
  void Update(float dt) override;

  const std::string& GetAnimationFile() const { return animationFile_; }
  const std::string& GetTexture() const { return texture_; }
  CAnimator* GetAnimator() const { return animator_.get(); }
  // Where the picture was put: the "pos.h" it was given.
  TVec2 GetAnchor() const { return anchor_; }

 private:
  void NewAnimator(TTexturePool* pool, TBatch* atlas);

  std::unique_ptr<CAnimator> animator_;
  std::string animationFile_;
  std::string texture_;
  TVec2 anchor_;
};
