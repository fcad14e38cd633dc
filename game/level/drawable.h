#pragma once
// A picture on the table: an atlas image alone, or an animation file of the level's
// folder whose picture model "effect" shows the image.

#include <string>

#include "engine/math/vec.h"
#include "game/level/table_object.h"

class CDrawable : public IObject {
 public:
  KV_CLASS_TAG(CDrawable, IObject)

  using IObject::IObject;

  // The image alone; its anchor is the image's centre.
  void SetPicture(const std::string& textureName, int32_t width, int32_t height);
  // An animation file showing the image in its model "effect", whose reported size is
  // width x height (0 x 0 without such a model); the anchor lies a quarter of the
  // picture in from the top-left corner.
  void SetAnimation(const std::string& file, const std::string& textureName, int32_t width, int32_t height);

  const std::string& GetAnimationFile() const { return animationFile_; }
  const std::string& GetTexture() const { return texture_; }
  // The point the picture's "pos.h" handle is set to.
  TVec2 GetAnchor() const { return anchor_; }

 private:
  std::string animationFile_;
  std::string texture_;
  TVec2 anchor_;
};
