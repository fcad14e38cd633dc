#pragma once
// The pictures a card draws (every sprite of its animator but its "back" that has a
// picture and is not faded out), each as the rectangle it covers on the card, and the two
// ways a picture goes wrong on a card: it leaves the card's face (the fully opaque part
// of the card's own picture, so not its shadow, its rim or beyond it), or it crosses
// another picture (two pictures either nest, as a bar over its empty places, or stay
// apart).

#include <algorithm>
#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "anim/models/sprite_anim_model.h"
#include "anim/models/sprite_progress.h"
#include "engine/assets/image_file.h"
#include "engine/assets/texture.h"
#include "engine/sprite/sprite.h"

namespace card_pictures {

struct TPicture {
  std::string model;
  float left, top, right, bottom;  // in the card's own coordinates
};

// A bar counts with its whole picture: at full degree it covers all of it.
inline std::vector<TPicture> DrawnPictures(CAnimator& animator) {
  std::vector<TPicture> pictures;
  for (CHandle* model : animator.Models()) {
    auto* sprite = CastByTag<CSpriteAnimModel>(model);
    if (!sprite || sprite->GetName() == "back" || !sprite->GetSprite()) continue;
    TSprite& drawn = *sprite->GetSprite();
    TTexture* texture = drawn.GetTexture().Get();
    if (!texture || drawn.GetAlpha() <= 0.0f) continue;
    const bool bar = CastByTag<CSpriteProgress>(model) != nullptr;
    const float w = static_cast<float>(bar ? texture->GetWidth() : drawn.GetWidth()) * drawn.GetScale().x;
    const float h = static_cast<float>(bar ? texture->GetHeight() : drawn.GetHeight()) * drawn.GetScale().y;
    const TVec2 at = sprite->pos.GetValue();
    pictures.push_back(TPicture{sprite->GetName(), at.x - w / 2, at.y - h / 2, at.x + w / 2, at.y + h / 2});
  }
  return pictures;
}

// The pictures with a corner or an edge's middle off the card's face. The card's picture
// is the file (as under assets/) drawn with its top-left corner at the card's origin.
inline std::vector<std::string> OffTheFace(const std::vector<TPicture>& pictures, const TImage& back) {
  auto onFace = [&back](float x, float y) {
    const int column = static_cast<int>(x), row = static_cast<int>(y);
    if (column < 0 || row < 0 || column >= back.width || row >= back.height) return false;
    return back.rgba[(static_cast<size_t>(row) * back.width + column) * 4 + 3] == 0xFF;
  };
  std::vector<std::string> off;
  for (const TPicture& p : pictures) {
    const float l = p.left + 1, t = p.top + 1, r = p.right - 1, b = p.bottom - 1;
    const float mx = (l + r) / 2, my = (t + b) / 2;
    const bool inside = onFace(l, t) && onFace(r, t) && onFace(l, b) && onFace(r, b) && onFace(mx, t) &&
                        onFace(mx, b) && onFace(l, my) && onFace(r, my);
    if (!inside) off.push_back(p.model);
  }
  return off;
}

// Pairs "a / b" of pictures that overlap while neither holds the other.
inline std::vector<std::string> Crossing(const std::vector<TPicture>& pictures) {
  auto holds = [](const TPicture& a, const TPicture& b) {
    return a.left <= b.left && a.top <= b.top && a.right >= b.right && a.bottom >= b.bottom;
  };
  std::vector<std::string> crossing;
  for (size_t i = 0; i < pictures.size(); ++i)
    for (size_t j = i + 1; j < pictures.size(); ++j) {
      const TPicture& a = pictures[i];
      const TPicture& b = pictures[j];
      const bool apart = a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
      if (!apart && !holds(a, b) && !holds(b, a)) crossing.push_back(a.model + " / " + b.model);
    }
  return crossing;
}

}  // namespace card_pictures
