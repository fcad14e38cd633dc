// The saved form of a surface's points: four hex digits a point, row by row: the dirt
// alpha (two digits), the state and the mark. A partly cleaned surface comes back point
// for point, whatever pattern the brush left.

#include <cmath>

#include "anim/effects/cleaning_surface.h"
#include "engine/util/string_util.h"
#include "engine/sprite/cell_sprite.h"
#include "platform/runtime/log.h"

namespace {

constexpr size_t kDigitsPerPoint = 4;
constexpr char kHex[] = "0123456789abcdef";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string TCleaningSurface::DescribeCells() const {
  std::string text;
  for (int32_t i = 0; i <= CellsY(); ++i) {
    for (int32_t j = 0; j <= CellsX(); ++j) {
      const TCellPoint& p = *Point(i, j);
      const auto alpha = static_cast<uint32_t>(AlphaOf(p));
      text += kHex[alpha >> 4];
      text += kHex[alpha & 0xF];
      text += kHex[p.state & 0xF];
      text += p.marked ? '1' : '0';
    }
  }
  return text;
}

bool TCleaningSurface::RestoreCells() {
  if (!grid_) return false;
  const size_t points = static_cast<size_t>(CellsX() + 1) * static_cast<size_t>(CellsY() + 1);
  bool valid = cellsText.size() == points * kDigitsPerPoint;
  for (size_t k = 0; valid && k < cellsText.size(); ++k) valid = HexValue(cellsText[k]) >= 0;
  if (!valid) {
    LogError("Cleaning surface: the saved cells do not fit its %d x %d grid; the progress is replayed instead",
             CellsX(), CellsY());
    return false;
  }
  int32_t markedPoints = 0, finishedPoints = 0;
  size_t at = 0;
  for (int32_t i = 0; i <= CellsY(); ++i) {
    for (int32_t j = 0; j <= CellsX(); ++j, at += kDigitsPerPoint) {
      TCellPoint& p = *Point(i, j);
      p.state = static_cast<uint32_t>(HexValue(cellsText[at + 2]));
      p.marked = cellsText[at + 3] != '0' ? 1 : 0;
      // The mark first: the layered cleaner's decorations follow the colour of a marked point.
      SetCellColour(i, j, White(static_cast<uint32_t>(HexValue(cellsText[at]) * 16 + HexValue(cellsText[at + 1]))));
      if (p.marked) ++markedPoints;
      if (p.state == kStateFinished) ++finishedPoints;
    }
  }
  CountSums();
  // The sum as the brush kept it, step by step, when it agrees with the points: a sum
  // counted afresh may differ in its last digits.
  if (!sumText.empty()) {
    const float savedSum = StringToFloat(sumText);
    if (std::fabs(savedSum - dirtSum) < 1e-3f) dirtSum = savedSum;
  }
  // The brush counts every point it marks and every marked point it finishes.
  markedTotal = static_cast<float>(markedPoints);
  doneCount = static_cast<float>(finishedPoints);
  return true;
}
