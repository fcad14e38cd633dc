#pragma once
// One text laid out with one font size inside a style's box: words, lines and the
// glyph cells placed in a power-of-two texture.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/font.h"
#include "engine/text/text_style.h"

// One glyph cell at its pen position, in texture pixels.
struct TGlyphQuad {
  int32_t x = 0, y = 0;  // top-left corner
  const TGlyph* glyph = nullptr;
};

struct TTextWord {
  std::u16string units;
  int16_t width = 0;  // set when line breaking reaches the word
};

class TTextLayout {
 public:
  // Splits the text into words and lines and places the glyphs; false when the text does
  // not fit the box.
  bool Build(const char16_t* text, int32_t length, const TFontSize& sizeRecord);

  // Draws the glyph cells into the target's texture in one batch, over a transparent
  // background. An empty target, or one whose texture has another size, is first pointed
  // at a render texture of the layout's size: the one named by the style's texture name,
  // or, for "auto" or no name, a texture of the target's own that goes when the last
  // pointer to it does. An empty text does not make a texture. Fetches the size's glyph
  // page on first use.
  void RenderToTexture(TSafePointer<TTexture*>& target, TFontSize& sizeRecord, const char* text);

  // The texture size for a box side: the smallest power of two above it, 16 to 2048.
  static int32_t TextureSide(int32_t boxSide);

  int32_t textureWidth = 0, textureHeight = 0;
  int32_t originX = 0, originY = 0;
  int32_t penX = 0, penY = 0;
  int32_t boxWidth = 0, boxHeight = 0;
  int32_t measuredWidth = 0, measuredHeight = 0;
  uint8_t wrap = 1;
  uint8_t lineStart = 1;
  std::vector<TGlyphQuad> quads;
  std::vector<std::unique_ptr<TTextWord>> words;
  std::vector<std::vector<TTextWord*>> lines;
  TTextStyle style;

 private:
  void SplitWords(const char16_t* text, int32_t length);
  bool BreakLines(const TFontSize& sizeRecord);
  void PlaceGlyphs(const TFontSize& sizeRecord);
};
