#pragma once
// One size of a font: the glyph cells packed on one page image.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

struct TGlyphCell {
  uint16_t code = 0;
  uint16_t width = 0;  // pen advance in pixels, also the cell width
  int x = 0, y = 0;    // top-left corner of the cell on the page
};

struct TGlyphPage {
  int size = 0;
  int lineHeight = 0;
  int width = 0, height = 0;   // powers of two
  std::vector<uint8_t> rgba;   // white, coverage in alpha; row 0 at the top
  std::vector<TGlyphCell> cells;
};

// Renders the codes the face has at a pixel size. Codes the face lacks are reported
// in `missing`. Returns false when FreeType refuses the size.
bool RenderGlyphPage(FT_Face face, int size, const std::set<uint16_t>& codes, TGlyphPage& page,
                     std::vector<uint16_t>& missing);
