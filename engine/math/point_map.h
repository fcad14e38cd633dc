#pragma once
// A density map: a grid of byte values laid over a rectangle, from which random points
// are drawn with a probability that grows with the value of their cell.
//
// File (an SBinary file: u32 size, then the bytes; little-endian): int16 x0, x1, y0,
// y1, columns, rows; then rows × columns cell bytes, row after row.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/rect.h"
#include "engine/math/vec.h"

class SBinary;

class TPointMap {
 public:
  // False (and an empty map) when the file does not open, its sizes are not positive
  // or it holds fewer cells than they promise; the damage is logged. A short file
  // would otherwise be read past its end, and zero columns or rows divide by zero.
  bool Load(const std::string& path);
  bool Read(SBinary& data, const std::string& where);

  // A point of a cell whose value is at least a random level from 1 to 255 (so a cell
  // of value v is eligible for v levels out of 255); (0, 0) for a map without points.
  TPoint RandomPoint() const;
  // The value of the cell nearest the point, limited to the grid.
  int ValueAt(float x, float y) const;
  // The value interpolated between the four cells around the point, limited to the grid.
  float InterpolatedValueAt(float x, float y) const;

  // One point per cell of value 1 or more, cells of value 1 first, then 2, ... 255.
  const std::vector<TVec2>& Points() const { return points_; }
  // Index in Points() of the first point of that value (the count when none is higher).
  int FirstPointOfValue(int value) const { return firstOfValue_[value & 0xFF]; }

 private:
  void Clear();
  void BuildPoints();
  int Cell(int column, int row) const { return cells_[static_cast<size_t>(row) * columns_ + column]; }
  // The grid coordinates of a point, unrounded.
  float ColumnOf(float x) const;
  float RowOf(float y) const;

  int x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;
  int columns_ = 0, rows_ = 0;
  std::vector<uint8_t> cells_;
  std::vector<TVec2> points_;
  int firstOfValue_[256] = {};
};
