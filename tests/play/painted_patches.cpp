/*
 * Finds what is painted on a background by elimination: a sampled pixel counts as painted when its
 * coarse colour is near neither the top and bottom edge colours nor the colours at both ends of
 * its own row. A first pass over the grid collects such samples, and a flood fill then joins
 * neighbours into patches. All coordinates are relative to the source rectangle's corner, and only
 * the pixel reader adds the offset into the full image.
 */
#include "tests/play/painted_patches.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <tuple>

namespace painted_patches {
namespace {

// A colour coarsened to 16 levels a channel: the blend of a stripe's edge, or the
// shading of a board, falls in the same or the next level.
using TLevels = std::tuple<int, int, int>;

// Keeps a reference to the image, so the image must outlive it. At() checks no bounds.
class TPicture {
 public:
  TPicture(const TImage& image, const TRect& source) : image_(image), source_(source) {}
  int Width() const { return source_.right - source_.left; }
  int Height() const { return source_.bottom - source_.top; }
  TLevels At(int x, int y) const {
    const uint8_t* p = &image_.rgba[(static_cast<size_t>(source_.top + y) * image_.width + source_.left + x) * 4];
    return {p[0] >> 4, p[1] >> 4, p[2] >> 4};
  }

 private:
  const TImage& image_;
  TRect source_;
};

// Accepts a difference of one level per channel, so 12,8,3 matches 13,7,3 but not 14,8,3. Levels
// of -1 or 16 are simply not found, so no clamping is needed.
bool NearOneOf(const TLevels& colour, const std::set<TLevels>& colours) {
  const auto [r, g, b] = colour;
  for (int dr = -1; dr <= 1; ++dr)
    for (int dg = -1; dg <= 1; ++dg)
      for (int db = -1; db <= 1; ++db)
        if (colours.count({r + dr, g + dg, b + db})) return true;
  return false;
}

}  // namespace

std::vector<TPatch> FindPaintedPatches(const TImage& image, const TRect& source, int bottom, int step) {
  const TPicture picture(image, source);
  const int width = picture.Width(), height = picture.Height();
  std::set<TLevels> wallAndFloor;
  // Reads three rows at each edge, so the source must be at least 3 pixels high; the row ends
  // below need the same width.
  for (int x = 0; x < width; ++x)
    for (int y : {0, 1, 2, height - 3, height - 2, height - 1}) wallAndFloor.insert(picture.At(x, y));

  std::set<std::pair<int, int>> painted;  // (x, y) samples
  // The step must be positive for the loops to advance.
  for (int y = 0; y < std::min(height, bottom); y += step) {
    std::set<TLevels> rowEnds;
    for (int dy = std::max(0, y - 2); dy < std::min(height, y + 3); ++dy)
      for (int x : {0, 1, 2, width - 3, width - 2, width - 1}) rowEnds.insert(picture.At(x, dy));
    for (int x = 0; x < width; x += step) {
      const TLevels colour = picture.At(x, y);
      if (!NearOneOf(colour, wallAndFloor) && !NearOneOf(colour, rowEnds)) painted.insert({x, y});
    }
  }

  // Samples touching each other, across a corner too, make one patch.
  std::vector<TPatch> patches;
  std::set<std::pair<int, int>> seen;
  for (const auto& first : painted) {
    if (!seen.insert(first).second) continue;
    TPatch patch;
    patch.box = TRect(first.first, first.second, first.first + 1, first.second + 1);
    std::vector<std::pair<int, int>> open = {first};
    while (!open.empty()) {
      // A copy, since pop_back() would leave a reference dangling.
      const auto [x, y] = open.back();
      open.pop_back();
      patch.points.emplace_back(x, y);
      // Right and bottom are exclusive: samples (16,8) and (24,16) give the box 16,8,25,17.
      patch.box = TRect(std::min(patch.box.left, x), std::min(patch.box.top, y), std::max(patch.box.right, x + 1),
                        std::max(patch.box.bottom, y + 1));
      for (int dx : {-step, 0, step})
        for (int dy : {-step, 0, step}) {
          const std::pair<int, int> next(x + dx, y + dy);
          // Marking a sample as seen when it is queued keeps it from entering a patch twice
          // through two neighbours.
          if (painted.count(next) && seen.insert(next).second) open.push_back(next);
        }
    }
    if (patch.points.size() >= 2) patches.push_back(std::move(patch));
  }
  return patches;
}

}  // namespace painted_patches
