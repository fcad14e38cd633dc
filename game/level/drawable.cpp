#include "game/level/drawable.h"

void CDrawable::SetPicture(const std::string& textureName, int32_t width, int32_t height) {
  texture_ = textureName;
  anchor_ = TVec2(float(x + width / 2), float(y + height / 2));
}

void CDrawable::SetAnimation(const std::string& file, const std::string& textureName, int32_t width, int32_t height) {
  animationFile_ = file;
  texture_ = textureName;
  anchor_ = TVec2(float(x + (width / 2) / 2), float(y + (height / 2) / 2));
}
