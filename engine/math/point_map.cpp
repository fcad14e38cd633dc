#include "engine/math/point_map.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/binary/binary.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"

bool TPointMap::Load(const std::string& path) {
  SBinary data;
  if (!data.LoadFromFile(path)) {
    Clear();
    LogError("Point map '%s' cannot be read", path.c_str());
    return false;
  }
  return Read(data, path);
}

bool TPointMap::Read(SBinary& data, const std::string& where) {
  Clear();
  x0_ = data.ReadI16();
  x1_ = data.ReadI16();
  y0_ = data.ReadI16();
  y1_ = data.ReadI16();
  columns_ = data.ReadI16();
  rows_ = data.ReadI16();
  const int64_t cellCount = static_cast<int64_t>(columns_) * rows_;
  // A header that promises more cells than the file holds would have the lookups read
  // past the cells read.
  if (data.Failed() || columns_ <= 0 || rows_ <= 0 || data.Remaining() < cellCount) {
    LogError("Point map '%s' is damaged (%d x %d cells, %d bytes of cells)", where.c_str(), columns_, rows_,
             data.Remaining());
    Clear();
    return false;
  }
  cells_.resize(static_cast<size_t>(cellCount));
  data.ReadBytes(cells_.data(), static_cast<int32_t>(cellCount));
  BuildPoints();
  return true;
}

void TPointMap::Clear() {
  x0_ = x1_ = y0_ = y1_ = columns_ = rows_ = 0;
  cells_.clear();
  points_.clear();
  std::fill(std::begin(firstOfValue_), std::end(firstOfValue_), 0);
}

void TPointMap::BuildPoints() {
  std::array<std::vector<TVec2>, 256> byValue;
  for (int column = 0; column < columns_; ++column) {
    for (int row = 0; row < rows_; ++row) {
      const int value = Cell(column, row);
      if (value == 0) continue;
      const int x = x0_ + (x1_ - x0_) * column / columns_;
      const int y = y0_ + (y1_ - y0_) * row / rows_;
      byValue[value].emplace_back(static_cast<float>(x), static_cast<float>(y));
    }
  }
  for (int value = 1; value < 256; ++value) {
    firstOfValue_[value] = static_cast<int>(points_.size());
    points_.insert(points_.end(), byValue[value].begin(), byValue[value].end());
  }
}

TPoint TPointMap::RandomPoint() const {
  const int count = static_cast<int>(points_.size());
  if (count == 0) return TPoint(0, 0);
  const int level = std::min(255, static_cast<int>(RandomUnit() * 257.0f + 1.0f));
  const int first = firstOfValue_[level];
  int index = static_cast<int>(RandomUnit() * static_cast<float>(count - first - 1) + static_cast<float>(first));
  // No cell reaches the level: the last (highest) point stands in.
  index = std::clamp(index, 0, count - 1);
  return TPoint(static_cast<int32_t>(points_[index].x), static_cast<int32_t>(points_[index].y));
}

// A map of zero span passes the load checks: column and row 0 instead of a division by zero.
float TPointMap::ColumnOf(float x) const {
  if (x1_ == x0_) return 0.0f;
  return (x - static_cast<float>(x0_)) * static_cast<float>(columns_) / static_cast<float>(x1_ - x0_);
}

float TPointMap::RowOf(float y) const {
  if (y1_ == y0_) return 0.0f;
  return (y - static_cast<float>(y0_)) * static_cast<float>(rows_) / static_cast<float>(y1_ - y0_);
}

int TPointMap::ValueAt(float x, float y) const {
  if (cells_.empty()) return 0;  // an empty map has no cell to read
  // Points on the far edges belong to the last cell: nothing is read past the grid.
  const int column = std::clamp(static_cast<int>(std::lround(ColumnOf(x))), 0, columns_ - 1);
  const int row = std::clamp(static_cast<int>(std::lround(RowOf(y))), 0, rows_ - 1);
  return Cell(column, row);
}

float TPointMap::InterpolatedValueAt(float x, float y) const {
  if (cells_.empty()) return 0.0f;  // an empty map has no cell to read
  const float fx = std::clamp(ColumnOf(x), 0.0f, static_cast<float>(columns_ - 1));
  const float fy = std::clamp(RowOf(y), 0.0f, static_cast<float>(rows_ - 1));
  const int column = static_cast<int>(fx);
  const int row = static_cast<int>(fy);
  const int nextColumn = std::min(column + 1, columns_ - 1);
  const int nextRow = std::min(row + 1, rows_ - 1);
  const float tx = fx - static_cast<float>(column);
  const float ty = fy - static_cast<float>(row);
  const float top = static_cast<float>(Cell(column, row)) * (1 - tx) + static_cast<float>(Cell(nextColumn, row)) * tx;
  const float bottom =
      static_cast<float>(Cell(column, nextRow)) * (1 - tx) + static_cast<float>(Cell(nextColumn, nextRow)) * tx;
  return top * (1 - ty) + bottom * ty;
}
