/*
 * Places pictures on square atlas pages, paints the pages and writes the XML that tells where each
 * picture lies. PackAtlas decides the rectangles; DrawAtlasPages and BatchXml only read them, so
 * both need the placements and page count of the same packing. Placement i belongs to input i,
 * whatever order the packing took. Cropping and turning can change a picture's size, so they come
 * before packing.
 */
#include "tools/atlas_packer/packer.h"

#include <algorithm>
#include <numeric>

namespace {

// Items narrower than a page must not touch its right or bottom edge: the loader pulls
// such an edge of 1024 in to 1023.
int Limit(int width) { return width >= kAtlasPageSize ? kAtlasPageSize : kAtlasPageSize - kAtlasGutter; }

}  // namespace

bool PackAtlas(const std::vector<TAtlasInput>& inputs, std::vector<TAtlasPlacement>* placements,
               int* pageCount, std::string* error) {
  std::vector<size_t> order(inputs.size());
  std::iota(order.begin(), order.end(), 0);
  // Tallest first: the first picture on a shelf sets its height, and no later one there is taller.
  // Equal heights go by id, so reordering inputs with distinct ids moves nothing on the pages.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (inputs[a].image.height != inputs[b].image.height) return inputs[a].image.height > inputs[b].image.height;
    return inputs[a].id < inputs[b].id;
  });

  placements->assign(inputs.size(), {});
  int page = 0;
  int x = 0, y = 0, shelfHeight = 0;
  bool pageUsed = false;
  for (size_t index : order) {
    const TImage& image = inputs[index].image;
    const int w = image.width, h = image.height;
    const int limit = Limit(w);
    // The width picks the limit for the height too: only a picture as wide as the page may fill
    // its full height. On failure pageCount keeps its old value.
    if (w <= 0 || h <= 0 || w > limit || h > Limit(w)) {
      *error = "picture \"" + inputs[index].id + "\" does not fit an atlas page";
      return false;
    }
    // x already includes the gutter after the previous picture. At x = 0 this cannot be true,
    // since w was checked above, so no shelf is left empty.
    if (x + w > limit) {  // next shelf
      x = 0;
      y += shelfHeight + kAtlasGutter;
      shelfHeight = 0;
    }
    // Earlier pages are not revisited. The height check above ensures that the picture fits at the
    // top of a new page.
    if (y + h > limit) {  // next page
      ++page;
      x = y = shelfHeight = 0;
    }
    TAtlasPlacement& placed = (*placements)[index];
    placed.id = inputs[index].id;
    placed.page = page;
    placed.left = x;
    placed.top = y;
    placed.right = x + w;
    placed.bottom = y + h;
    // Tells no pictures (0 pages) from a single page, as page is 0 in both cases.
    pageUsed = true;
    x += w + kAtlasGutter;
    shelfHeight = std::max(shelfHeight, h);
  }
  *pageCount = pageUsed ? page + 1 : 0;
  return true;
}

std::vector<TImage> DrawAtlasPages(const std::vector<TAtlasInput>& inputs,
                                   const std::vector<TAtlasPlacement>& placements, int pageCount) {
  std::vector<TImage> pages(pageCount);
  for (TImage& page : pages) {
    page.width = page.height = kAtlasPageSize;
    page.hasAlpha = true;
    page.rgba.assign(static_cast<size_t>(kAtlasPageSize) * kAtlasPageSize * 4, 0);
  }
  for (size_t i = 0; i < inputs.size(); ++i) {
    const TImage& image = inputs[i].image;
    const TAtlasPlacement& placed = placements[i];
    TImage& page = pages[placed.page];
    for (int row = 0; row < image.height; ++row) {
      std::copy_n(&image.rgba[static_cast<size_t>(row) * image.width * 4], image.width * 4,
                  &page.rgba[(static_cast<size_t>(placed.top + row) * kAtlasPageSize + placed.left) * 4]);
    }
  }
  return pages;
}

// right and bottom lie one past the last pixel: a picture 30 wide at left 10 gets right 40.
std::string BatchXml(const std::vector<TAtlasPlacement>& placements, int pageCount, const std::string& pagePrefix) {
  std::string xml;
  for (int page = 0; page < pageCount; ++page) {
    xml += "<BATCH name=\"" + pagePrefix + std::to_string(page) + "\">\n";
    std::vector<const TAtlasPlacement*> onPage;
    for (const TAtlasPlacement& placed : placements) {
      if (placed.page == page) onPage.push_back(&placed);
    }
    std::sort(onPage.begin(), onPage.end(), [](auto* a, auto* b) { return a->id < b->id; });
    for (const TAtlasPlacement* placed : onPage) {
      xml += "  <ITEM id=\"" + placed->id + "\" left=\"" + std::to_string(placed->left) + "\" top=\"" +
             std::to_string(placed->top) + "\" right=\"" + std::to_string(placed->right) + "\" bottom=\"" +
             std::to_string(placed->bottom) + "\"/>\n";
    }
    xml += "</BATCH>\n";
  }
  return xml;
}

// Keeps the caller's order and adds no root element.
std::string LayersXml(const std::vector<TAtlasLayer>& layers) {
  std::string xml;
  for (const TAtlasLayer& layer : layers) {
    xml += "<LAYER tex=\"" + layer.id + "\" x=\"" + std::to_string(layer.x) + "\" y=\"" + std::to_string(layer.y) +
           "\" w=\"" + std::to_string(layer.w) + "\" h=\"" + std::to_string(layer.h) + "\"/>\n";
  }
  return xml;
}

// The corner is clamped first, then the size to what remains: from a picture 100 wide, x = 80 and
// w = 50 give 20 columns. A negative x becomes 0 without shortening w.
TImage CropImage(const TImage& image, int x, int y, int w, int h) {
  TImage out;
  x = std::clamp(x, 0, image.width);
  y = std::clamp(y, 0, image.height);
  out.width = std::clamp(w, 0, image.width - x);
  out.height = std::clamp(h, 0, image.height - y);
  out.hasAlpha = image.hasAlpha;
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  for (int row = 0; row < out.height; ++row) {
    std::copy_n(&image.rgba[(static_cast<size_t>(y + row) * image.width + x) * 4], out.width * 4,
                &out.rgba[static_cast<size_t>(row) * out.width * 4]);
  }
  return out;
}

TImage TurnClockwise(const TImage& image) {
  TImage out;
  out.width = image.height;
  out.height = image.width;
  out.hasAlpha = image.hasAlpha;
  out.rgba.resize(image.rgba.size());
  // Stored (x', y') shows the source pixel (y', height - 1 - x').
  for (int ty = 0; ty < out.height; ++ty) {
    // A source 3 wide and 2 high becomes 2 wide and 3 high: stored (0, 0) takes source (0, 1), the
    // bottom left, and stored (1, 0) takes (0, 0).
    for (int tx = 0; tx < out.width; ++tx) {
      const int sx = ty, sy = image.height - 1 - tx;
      std::copy_n(&image.rgba[(static_cast<size_t>(sy) * image.width + sx) * 4], 4,
                  &out.rgba[(static_cast<size_t>(ty) * out.width + tx) * 4]);
    }
  }
  return out;
}
