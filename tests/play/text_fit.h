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

// `text` laid out as the model lays it out (its tags dropped, in bold where it asks), with
// the font size chosen; no layout when the text fits no size of the font.
struct TLaidOutText {
  std::unique_ptr<TTextLayout> layout;
  TFontSize* size = nullptr;
};
inline TLaidOutText LayOut(const CText& model, const std::string& text) {
  TTextStyle style = model.Style();
  std::string plain = text;
  if (plain.find("<b>") != std::string::npos) style.bold = 1;
  for (const char* tag : {"<b>", "</b>", "<i>", "</i>"}) ReplaceAll(plain, tag, "");
  TLaidOutText laid;
  if (TFont* font = g_fontManager ? g_fontManager->ChooseFont(style) : nullptr)
    laid.layout = font->ChooseLayout(style, plain.c_str(), &laid.size);
  return laid;
}

// Each line of `text` as the model would draw it; empty when the text fits no size of
// the font (nothing is drawn then).
inline std::vector<TDrawnLine> DrawnLineBands(const CText& model, const std::string& text) {
  std::vector<TDrawnLine> lines;
  const TLaidOutText laid = LayOut(model, text);
  const TTextLayout* layout = laid.layout.get();
  const TFontSize* size = laid.size;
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

// How many of the characters of `text` the model would draw with ink (a space has none);
// a character the layout leaves out (no glyph, or cut off at the box's end) is not counted.
inline int InkedCharacters(const CText& model, const std::string& text) {
  const TLaidOutText laid = LayOut(model, text);
  if (!laid.layout || !laid.size) return 0;
  int inked = 0;
  for (const TGlyphQuad& quad : laid.layout->quads) inked += GlyphInk(*laid.size, *quad.glyph).Empty() ? 0 : 1;
  return inked;
}

// The least gap between a line and the icon beside it: a line touching its icon reads as
// run into it.
constexpr float kIconGap = 3.0f;

// The least room between a line's ink and the edges of its box, the same for every box: a
// line whose letters touch their frame reads as squeezed into it.
constexpr float kTextMargin = 2.0f;

// The room a word on an order card keeps from the inside of the card's frame line: the
// patience bar keeps 7.5 pixels from it and a button's caption 8 from its face's edges
// across; words 4 or 5 pixels from the line read as touching it.
constexpr float kCardWordMargin = 8.0f;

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

// A picture's cell of the page a texture was read from (a picture of its own is the
// whole page); false (a test failure) when the page cannot be read or the cell lies off it.
inline bool PictureCell(std::string file, const TRect& cell, TImage* image) {
  if (file.find('.') == std::string::npos) file += ".png";
  TImage page;
  if (!DecodeImageFile((testing_support::SourceDir() / file).string(), &page)) {
    ADD_FAILURE() << "no picture " << file;
    return false;
  }
  if (cell.left < 0 || cell.top < 0 || cell.right > page.width || cell.bottom > page.height ||
      cell.right <= cell.left || cell.bottom <= cell.top) {
    ADD_FAILURE() << "the picture's cell lies off its page " << file;
    return false;
  }
  image->width = cell.right - cell.left, image->height = cell.bottom - cell.top;
  image->rgba.resize(static_cast<size_t>(image->width) * image->height * 4);
  for (int y = 0; y < image->height; ++y)
    std::copy_n(&page.rgba[(static_cast<size_t>(cell.top + y) * page.width + cell.left) * 4], image->width * 4,
                &image->rgba[static_cast<size_t>(y) * image->width * 4]);
  return true;
}

// The picture a sprite model draws, read from its file (its cell of an atlas page), and
// the screen rectangle it is drawn in; false (a test failure) when the model has no picture.
inline bool PictureOf(const CHandle* model, TImage* image, TBox* drawn) {
  const auto* picture = CastByTag<CSpriteAnimModel>(model);
  const TSprite* sprite = picture ? picture->GetSprite() : nullptr;
  if (!sprite || !sprite->GetTexture().IsSet()) {
    ADD_FAILURE() << "no sprite or texture";
    return false;
  }
  if (!PictureCell(sprite->GetTexture()->GetName(), sprite->GetSourceRect(), image)) return false;
  *drawn = DrawnBounds(model);
  return true;
}

// The light strip painted over the face of a button colours the face this much nearer
// white.
constexpr float kFaceLight = 0.35f;

// Whether a pixel shows the face's colour, or with `lit` the face under its light strip.
inline bool IsFaceColour(const uint8_t* pixel, const uint8_t* face, bool lit) {
  const float light = lit ? kFaceLight : 0.0f;
  bool near = pixel[3] > 200;
  for (int c = 0; c < 3; ++c) near = near && std::abs(pixel[c] - (face[c] + (255 - face[c]) * light)) <= 24;
  return near;
}

// The inked part of a picture (where its alpha is over `leastAlpha`), where it is drawn.
inline TBox InkOf(const CHandle* model, int leastAlpha = 64) {
  TImage image;
  TBox drawn;
  if (!PictureOf(model, &image, &drawn)) return {};
  TBox ink{1e9f, 1e9f, -1e9f, -1e9f};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + 3] > leastAlpha)
        ink = {std::min(ink.left, float(x)), std::min(ink.top, float(y)), std::max(ink.right, x + 1.0f),
               std::max(ink.bottom, y + 1.0f)};
  if (ink.Empty()) return {};
  const float sx = (drawn.right - drawn.left) / image.width, sy = (drawn.bottom - drawn.top) / image.height;
  return {drawn.left + ink.left * sx, drawn.top + ink.top * sy, drawn.left + ink.right * sx,
          drawn.top + ink.bottom * sy};
}

// A face of a picture as drawn: the run of the colour the picture shows at the screen
// point `on` through that point, across and down, a light strip over the face counted
// as face. In screen pixels, where the picture is drawn.
inline TBox FaceAt(const CHandle* model, TVec2 on) {
  TImage image;
  TBox drawn;
  if (!PictureOf(model, &image, &drawn)) return {};
  auto at = [&image](int x, int y) { return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4]; };
  const float sx = (drawn.right - drawn.left) / image.width, sy = (drawn.bottom - drawn.top) / image.height;
  const int cx = std::clamp(static_cast<int>((on.x - drawn.left) / sx), 0, image.width - 1);
  const int cy = std::clamp(static_cast<int>((on.y - drawn.top) / sy), 0, image.height - 1);
  const uint8_t* face = at(cx, cy);
  auto isFace = [face](const uint8_t* pixel) {
    return IsFaceColour(pixel, face, false) || IsFaceColour(pixel, face, true);
  };
  int left = cx, right = cx, top = cy, bottom = cy;
  while (left > 0 && isFace(at(left - 1, cy))) --left;
  while (right + 1 < image.width && isFace(at(right + 1, cy))) ++right;
  while (top > 0 && isFace(at(cx, top - 1))) --top;
  while (bottom + 1 < image.height && isFace(at(cx, bottom + 1))) ++bottom;
  return {drawn.left + left * sx, drawn.top + top * sy, drawn.left + (right + 1) * sx, drawn.top + (bottom + 1) * sy};
}

// The face of a button as drawn: the face whose colour the picture shows at its centre.
inline TBox FaceOf(const CHandle* model) {
  const TBox drawn = DrawnBounds(model);
  return FaceAt(model, {(drawn.left + drawn.right) / 2, (drawn.top + drawn.bottom) / 2});
}

// Whether a pixel shows the face lit by a light strip painted over it, its soft edges
// included: the face's colour moved part of the way towards white, by about the same
// part in every channel. A strip's edge rows, half covered, are such a colour too, and
// read as part of the strip.
inline bool IsLitFace(const uint8_t* pixel, const uint8_t* face) {
  if (pixel[3] <= 200) return false;
  float low = 1e9f, high = -1e9f;
  for (int c = 0; c < 3; ++c) {
    if (255 - face[c] < 24) continue;  // a channel already near white moves too little to tell
    const float part = static_cast<float>(pixel[c] - face[c]) / static_cast<float>(255 - face[c]);
    low = std::min(low, part), high = std::max(high, part);
  }
  return low <= high && high - low <= 0.12f && low >= 0.06f && high <= 0.7f;
}

// The light strip painted over a face in a picture drawn at `drawn`: every pixel of the
// face lit, as one rectangle in screen pixels; empty when the face has none. The face is
// the colour the picture shows at the screen point `on`.
inline TBox LightIn(const TImage& image, const TBox& drawn, TVec2 on) {
  const float sx = (drawn.right - drawn.left) / image.width, sy = (drawn.bottom - drawn.top) / image.height;
  const int fx = std::clamp(static_cast<int>((on.x - drawn.left) / sx), 0, image.width - 1);
  const int fy = std::clamp(static_cast<int>((on.y - drawn.top) / sy), 0, image.height - 1);
  const uint8_t* face = &image.rgba[(static_cast<size_t>(fy) * image.width + fx) * 4];
  TBox light{1e9f, 1e9f, -1e9f, -1e9f};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (IsLitFace(&image.rgba[(static_cast<size_t>(y) * image.width + x) * 4], face))
        light = {std::min(light.left, float(x)), std::min(light.top, float(y)), std::max(light.right, x + 1.0f),
                 std::max(light.bottom, y + 1.0f)};
  if (light.Empty()) return {};
  return {drawn.left + light.left * sx, drawn.top + light.top * sy, drawn.left + light.right * sx,
          drawn.top + light.bottom * sy};
}

// The face a text stands on, as drawn: the run of the colour the picture shows at the
// screen point `on`, through it across and down. A light strip painted over the face, a
// header of another colour, a line drawn across the panel or the outline ends it.
inline TBox FaceAround(const CHandle* model, TVec2 on) {
  TImage image;
  TBox drawn;
  if (!PictureOf(model, &image, &drawn)) return {};
  const float sx = (drawn.right - drawn.left) / image.width, sy = (drawn.bottom - drawn.top) / image.height;
  const int fx = static_cast<int>((on.x - drawn.left) / sx), fy = static_cast<int>((on.y - drawn.top) / sy);
  if (fx < 0 || fy < 0 || fx >= image.width || fy >= image.height) return {};
  auto at = [&image](int x, int y) { return &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4]; };
  const uint8_t* face = at(fx, fy);
  auto isFace = [face](const uint8_t* pixel) { return IsFaceColour(pixel, face, false); };
  int left = fx, right = fx, top = fy, bottom = fy;
  while (left > 0 && isFace(at(left - 1, fy))) --left;
  while (right + 1 < image.width && isFace(at(right + 1, fy))) ++right;
  while (top > 0 && isFace(at(fx, top - 1))) --top;
  while (bottom + 1 < image.height && isFace(at(fx, bottom + 1))) ++bottom;
  return {drawn.left + left * sx, drawn.top + top * sy, drawn.left + (right + 1) * sx, drawn.top + (bottom + 1) * sy};
}

// The light strip painted over the face of the picture a sprite model draws.
inline TBox LightOf(const CHandle* model, TVec2 on) {
  TImage image;
  TBox drawn;
  if (!PictureOf(model, &image, &drawn)) return {};
  return LightIn(image, drawn, on);
}

// Fails the running test for every line of `text` that comes within `margin` of the
// light strip `light`.
inline void ExpectClearOfLight(const std::string& site, const CText& model, const std::string& text, const TBox& light,
                               float margin) {
  if (light.Empty()) return;
  for (const TBox& line : text_fit::DrawnLines(model, text))
    EXPECT_FALSE(line.Overlaps(light.Inset(-margin, -margin)))
        << site << ": \"" << text << "\" drawn at " << line.Describe() << " comes within " << margin
        << " pixels of the light strip at " << light.Describe();
}

}  // namespace text_fit
