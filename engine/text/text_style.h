#pragma once
// How a text is laid out and coloured, and the size it measured when last rendered.

#include <cstdint>
#include <memory>
#include <string>

class TFontSize;
class TTextLayout;

struct TTextStyle {
  uint32_t colour = 0xFF000000;  // ARGB of every glyph
  int16_t boxWidth = 0;
  int16_t boxHeight = 0;
  int16_t size = 0;  // requested font size
  int16_t debug = 0;
  int16_t measuredWidth = 0;   // written by each render
  int16_t measuredHeight = 0;
  int16_t renderedSize = 0;    // the font size of the last render; 0 before one
  int32_t verticalAlign = 1;    // 0 top, 1 centre, 2 bottom
  int32_t horizontalAlign = 1;  // 0 left, 1 centre, 2 right
  std::string font;             // kept from the data; the font choice does not read it
  uint8_t bold = 0;
  uint8_t italic = 0;
  uint8_t autoSize = 0;  // grow the size while the text still fits
  uint8_t wrap = 1;      // 0: a text wider than the box does not render
  // Name of the render texture, shared by every text rendered under it. Empty or "auto":
  // each target gets a texture of its own.
  std::string textureName;

  // Lays a UTF-8 text out with one font size in this style's box; null when it does not fit.
  std::unique_ptr<TTextLayout> MakeLayout(const TFontSize& sizeRecord, const char* text) const;
};
