#pragma once
// Bitmap fonts: a few fixed sizes per font, each a glyph page and a table of glyph cells.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/assets/texture.h"
#include "engine/binary/binary.h"
#include "engine/safe/safe_pointer.h"
#include "engine/text/text_style.h"

struct TGlyph {
  float uLeft = 0, uRight = 0, vTop = 0, vBottom = 0;  // the cell on the page, normalised
  uint16_t width = 0;   // cell width in pixels and pen advance
  uint16_t height = 0;  // the line height of its size
};

class TFontSize {
 public:
  const TGlyph* FindGlyph(uint16_t code) const;

  uint8_t loaded = 0;  // the page texture has been fetched
  int32_t size = 0;
  std::string page;  // image name below "fonts/"
  TSafePointer<TTexture*> pageTexture;  // fetched at the first render with this size
  std::map<uint16_t, TGlyph> glyphs;
  int16_t lineHeight = 0;
};

class TFont {
 public:
  // Reads the size records of a ".bft" payload. A payload that is shorter than its counts
  // promise gives a logged error (false); the font keeps the sizes read whole before it.
  bool Load(SBinary& buffer, const std::string& fontName);

  // Picks the best-fitting size and lays the text out with it; may lower style.size to the
  // largest size there is. Null when no size fits; `chosen` then stays untouched.
  std::unique_ptr<TTextLayout> ChooseLayout(TTextStyle& style, const char* text,
                                            TFontSize** chosen = nullptr);

  // Renders a UTF-8 text into the texture the target holds with the best-fitting size
  // (see ChooseLayout) and stores the measured size in the style. A text that fits no
  // size leaves the target and the measured size as they were.
  void RenderText(TTextStyle& style, TSafePointer<TTexture*>& target, const char* text);

  std::set<int32_t> sizes;
  std::string name;
  std::map<int32_t, std::unique_ptr<TFontSize>> sizeRecords;
};
