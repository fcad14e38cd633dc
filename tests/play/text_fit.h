#pragma once
// Where a text model draws a text, worked out with the game's own fonts and text layout:
// the lines as the font registry would lay them out in the model's style, placed where
// the model's sprite puts its texture, each as the ink of its letters (read from the
// font's glyph pages). What a test then compares with the pictures around
// the text: the box the text sits in and the icon beside it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "engine/assets/image_file.h"
#include "engine/sprite/sprite.h"
#include "engine/text/font.h"
#include "engine/text/font_manager.h"
#include "engine/text/text_layout.h"
#include "engine/util/replace_all.h"
#include "tests/support/test_support.h"

namespace text_fit {

struct TBox {
  float left = 0, top = 0, right = 0, bottom = 0;

  bool Empty() const { return right <= left || bottom <= top; }
  bool Contains(const TBox& inner) const {
    return inner.left >= left && inner.right <= right && inner.top >= top && inner.bottom <= bottom;
  }
  bool Overlaps(const TBox& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
  TBox Inset(float dx, float dy) const { return {left + dx, top + dy, right - dx, bottom - dy}; }
  std::string Describe() const {
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g)-(%g, %g)", left, top, right, bottom);
    return text;
  }
};

inline TBox CentredBox(TVec2 centre, float width, float height) {
  return {centre.x - width / 2, centre.y - height / 2, centre.x + width / 2, centre.y + height / 2};
}

// The screen rectangle a picture is drawn in (its sprite's transformed corners).
inline TBox DrawnBounds(const TSprite& sprite) {
  const std::vector<TVertex>& corners = sprite.BufferVertices();
  if (corners.empty()) return {};
  TBox box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const TVertex& corner : corners) {
    box.left = std::min(box.left, corner.x), box.right = std::max(box.right, corner.x);
    box.top = std::min(box.top, corner.y), box.bottom = std::max(box.bottom, corner.y);
  }
  return box;
}

inline TBox DrawnBounds(const CHandle* model) {
  const auto* picture = CastByTag<CSpriteAnimModel>(model);
  const TSprite* sprite = picture ? picture->GetSprite() : nullptr;
  return sprite ? DrawnBounds(*sprite) : TBox{};
}

// The inked part of a glyph's cell, in pixels from the cell's top-left corner: where the
// font's page has a visible pixel. Empty for a blank cell (a space).
inline TBox GlyphInk(const TFontSize& size, const TGlyph& glyph) {
  static std::map<std::string, TImage> pages;
  auto page = pages.find(size.page);
  if (page == pages.end()) {
    TImage image;
    std::string file = size.page.find('.') == std::string::npos ? size.page + ".png" : size.page;
    EXPECT_TRUE(DecodeImageFile((testing_support::SourceDir() / "assets" / "fonts" / file).string(), &image))
        << "the font page " << file;
    page = pages.emplace(size.page, std::move(image)).first;
  }
  const TImage& image = page->second;
  if (image.width == 0) return {};
  const int left = static_cast<int>(std::lround(glyph.uLeft * image.width));
  const int top = static_cast<int>(std::lround(glyph.vTop * image.height));
  TBox ink{1e9f, 1e9f, -1e9f, -1e9f};
  for (int y = 0; y < glyph.height && top + y < image.height; ++y)
    for (int x = 0; x < glyph.width && left + x < image.width; ++x)
      if (image.rgba[(static_cast<size_t>(top + y) * image.width + left + x) * 4 + 3] > 64) {
        ink.left = std::min(ink.left, static_cast<float>(x)), ink.right = std::max(ink.right, x + 1.0f);
        ink.top = std::min(ink.top, static_cast<float>(y)), ink.bottom = std::max(ink.bottom, y + 1.0f);
      }
  return ink.Empty() ? TBox{} : ink;
}

// One line of a text as drawn: the ink of its letters, and the band of its lower-case
// letters without ascenders or descenders (the ink of an "x" on the line), where a pen
// stroke through the line reads as striking it out. In screen pixels.
struct TDrawnLine {
  TBox ink;
  TBox xBand;
};

// Each line of `text` as the model would draw it; empty when the text fits no size of
// the font (nothing is drawn then).
inline std::vector<TDrawnLine> DrawnLineBands(const CText& model, const std::string& text) {
  std::vector<TDrawnLine> lines;
  TTextStyle style = model.Style();
  std::string plain = text;
  if (plain.find("<b>") != std::string::npos) style.bold = 1;
  for (const char* tag : {"<b>", "</b>", "<i>", "</i>"}) ReplaceAll(plain, tag, "");
  TFont* font = g_fontManager ? g_fontManager->ChooseFont(style) : nullptr;
  TFontSize* size = nullptr;
  std::unique_ptr<TTextLayout> layout = font ? font->ChooseLayout(style, plain.c_str(), &size) : nullptr;
  if (!layout || !size) return lines;
  // The sprite is centred on the model's whole-pixel position and scaled about it.
  const TVec2 scale = model.scale.GetVector();
  const float left = std::trunc(model.pos.GetValue().x) - static_cast<float>(layout->textureWidth / 2) * scale.x;
  const float top = std::trunc(model.pos.GetValue().y) - static_cast<float>(layout->textureHeight / 2) * scale.y;
  const TGlyph* x = size->FindGlyph(u'x');
  const TBox xInk = x ? GlyphInk(*size, *x) : TBox{};
  std::map<int32_t, TBox> byRow;
  for (const TGlyphQuad& quad : layout->quads) {
    const TBox ink = GlyphInk(*size, *quad.glyph);
    if (ink.Empty()) continue;
    const TBox drawn{left + (quad.x + ink.left) * scale.x, top + (quad.y + ink.top) * scale.y,
                     left + (quad.x + ink.right) * scale.x, top + (quad.y + ink.bottom) * scale.y};
    auto [row, added] = byRow.emplace(quad.y, drawn);
    if (!added) {
      row->second.left = std::min(row->second.left, drawn.left);
      row->second.right = std::max(row->second.right, drawn.right);
      row->second.top = std::min(row->second.top, drawn.top);
      row->second.bottom = std::max(row->second.bottom, drawn.bottom);
    }
  }
  for (const auto& [y, box] : byRow)
    lines.push_back({box, {box.left, top + (y + xInk.top) * scale.y, box.right, top + (y + xInk.bottom) * scale.y}});
  return lines;
}

// The screen rectangle of the ink of each line of `text` as the model would draw it;
// empty when the text fits no size of the font (nothing is drawn then).
inline std::vector<TBox> DrawnLines(const CText& model, const std::string& text) {
  std::vector<TBox> lines;
  for (const TDrawnLine& line : DrawnLineBands(model, text)) lines.push_back(line.ink);
  return lines;
}

// The least gap between a line and the icon beside it: a line touching its icon reads as
// run into it.
constexpr float kIconGap = 3.0f;

// The least room between a line's ink and the edges of its box, the same for every box: a
// line whose letters touch their frame reads as squeezed into it.
constexpr float kTextMargin = 2.0f;

// Fails the running test for every line of `text` that leaves `box` or comes nearer to its
// edges than kTextMargin or nearer to `icon` than kIconGap, and when the text is not drawn
// at all. `site` says where the text is shown.
inline void ExpectTextFits(const std::string& site, const CText& model, const std::string& text, const TBox& box,
                           const TBox& icon = {}) {
  const std::vector<TBox> lines = DrawnLines(model, text);
  EXPECT_FALSE(lines.empty()) << site << ": \"" << text << "\" fits no size of the font";
  const TBox room = box.Inset(kTextMargin, kTextMargin);
  for (const TBox& line : lines) {
    EXPECT_TRUE(room.Contains(line)) << site << ": \"" << text << "\" drawn at " << line.Describe()
                                     << " leaves its box " << box.Describe() << " or comes within " << kTextMargin
                                     << " pixels of its edge";
    if (!icon.Empty())
      EXPECT_FALSE(line.Overlaps(icon.Inset(-kIconGap, -kIconGap)))
          << site << ": \"" << text << "\" drawn at " << line.Describe() << " covers or touches its icon at "
          << icon.Describe();
  }
}

}  // namespace text_fit
