#include "tools/font_gen/glyph_page.h"

#include <algorithm>
#include <cmath>

namespace {

// Cells are kept this many pixels apart so that no sample near a cell's edge reaches
// into its neighbour.
constexpr int kGap = 1;
constexpr int kMaxPage = 2048;

struct TInk {
  int left = 0, top = 0;  // bitmap origin relative to the cell's top-left corner
  int width = 0, rows = 0;
  std::vector<uint8_t> coverage;
};

// Rows of cells filled left to right; answers the height used for a page width.
int PackCells(std::vector<TGlyphCell>& cells, int lineHeight, int pageWidth) {
  int x = kGap, y = kGap;
  for (TGlyphCell& cell : cells) {
    if (x + cell.width + kGap > pageWidth) {
      x = kGap;
      y += lineHeight + kGap;
    }
    if (cell.width + 2 * kGap > pageWidth) return kMaxPage * 2;
    cell.x = x;
    cell.y = y;
    x += cell.width + kGap;
  }
  return y + lineHeight + kGap;
}

int NextPowerOfTwo(int value) {
  int result = 1;
  while (result < value) result *= 2;
  return result;
}

}  // namespace

bool RenderGlyphPage(FT_Face face, int size, const std::set<uint16_t>& codes, TGlyphPage& page,
                     std::vector<uint16_t>& missing) {
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) return false;
  const int ascender = static_cast<int>(std::ceil(face->size->metrics.ascender / 64.0));
  const int descender = static_cast<int>(std::floor(face->size->metrics.descender / 64.0));
  page = TGlyphPage{};
  page.size = size;
  page.lineHeight = ascender - descender;

  std::vector<TInk> inks;
  for (uint16_t code : codes) {
    FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0 ||
        FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
      missing.push_back(code);
      continue;
    }
    FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    TGlyphCell cell;
    cell.code = code;
    cell.width = static_cast<uint16_t>(std::max<FT_Pos>(0, (slot->advance.x + 32) >> 6));
    TInk ink;
    ink.width = static_cast<int>(bitmap.width);
    ink.rows = static_cast<int>(bitmap.rows);
    ink.top = ascender - slot->bitmap_top;
    // Cells have no bearing of their own: ink that would hang over the cell's sides is
    // moved inside where it fits, so that little of it is cut.
    ink.left = slot->bitmap_left;
    if (ink.left + ink.width > cell.width) ink.left = cell.width - ink.width;
    if (ink.left < 0) ink.left = ink.width <= cell.width ? 0 : (cell.width - ink.width) / 2;
    ink.coverage.resize(static_cast<size_t>(ink.width) * ink.rows);
    for (int row = 0; row < ink.rows; ++row)
      std::copy_n(bitmap.buffer + row * bitmap.pitch, ink.width,
                  ink.coverage.begin() + row * ink.width);
    page.cells.push_back(cell);
    inks.push_back(std::move(ink));
  }

  // The smallest power-of-two page that holds every cell, preferring the squarer one.
  int bestArea = 0;
  for (int width = 64; width <= kMaxPage; width *= 2) {
    int height = NextPowerOfTwo(PackCells(page.cells, page.lineHeight, width));
    if (height > kMaxPage) continue;
    int area = width * height;
    if (bestArea == 0 || area < bestArea || (area == bestArea && width <= height)) {
      bestArea = area;
      page.width = width;
      page.height = height;
    }
  }
  if (bestArea == 0) return false;
  PackCells(page.cells, page.lineHeight, page.width);

  page.rgba.assign(static_cast<size_t>(page.width) * page.height * 4, 0);
  for (size_t pixel = 0; pixel < page.rgba.size(); pixel += 4)
    page.rgba[pixel] = page.rgba[pixel + 1] = page.rgba[pixel + 2] = 255;
  for (size_t i = 0; i < page.cells.size(); ++i) {
    const TGlyphCell& cell = page.cells[i];
    const TInk& ink = inks[i];
    for (int row = 0; row < ink.rows; ++row) {
      int y = ink.top + row;
      if (y < 0 || y >= page.lineHeight) continue;
      for (int column = 0; column < ink.width; ++column) {
        int x = ink.left + column;
        if (x < 0 || x >= cell.width) continue;
        size_t at = (static_cast<size_t>(cell.y + y) * page.width + cell.x + x) * 4;
        page.rgba[at + 3] = ink.coverage[static_cast<size_t>(row) * ink.width + column];
      }
    }
  }
  return true;
}
