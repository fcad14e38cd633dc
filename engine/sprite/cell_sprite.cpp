#include "engine/sprite/cell_sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/math/channel_byte.h"
#include "engine/util/content_range.h"

namespace {

uint32_t WithAlpha(uint32_t colour, uint32_t alphaByte) { return (colour & 0x00FFFFFFu) | ((alphaByte & 0xFFu) << 24); }

}  // namespace

// ---- TCellPoint ------------------------------------------------------------------

void TCellPoint::SetPosition(float px, float py) {
  x = restX = px;
  y = restY = py;
  UpdateVertices();
  TransformVertices();
}

void TCellPoint::Offset(float dx, float dy) {
  x = restX + dx;
  y = restY + dy;
  UpdateVertices();
  TransformVertices();
}

void TCellPoint::SetColour(uint32_t c) {
  colour = c;
  UpdateVertices();
}

void TCellPoint::SetColours(uint32_t c) {
  colour = secondColour = c;
  UpdateVertices();
}

void TCellPoint::AddAlpha(int32_t delta) {
  colour = WithAlpha(secondColour, (secondColour >> 24) + static_cast<uint32_t>(delta));
  UpdateVertices();
}

void TCellPoint::Highlight(bool on, float factor) {
  savedAlpha = colour >> 24;
  const float base = on ? 96.0f : static_cast<float>(std::max<uint32_t>(colour >> 24, 160));
  // Held to a byte: a large factor would wrap the alpha to a faint one, and a factor
  // that is not a number has no byte at all (it gives 0).
  colour = WithAlpha(colour, ChannelByte(base * factor));
  UpdateVertices();
  TransformVertices();
}

void TCellPoint::RestoreAlpha() {
  colour = WithAlpha(colour, savedAlpha);
  UpdateVertices();
  TransformVertices();
}

TVec2 TCellPoint::GetTransformedPosition() const {
  if (!matrix) return TVec2(x, y);  // a point outside a sprite has no matrix to read through
  const TVec4 p = TMatrix4::Transform(*matrix, TVec4(x, y, 0, 1));
  return TVec2(p.x, p.y);
}

void TCellPoint::UpdateVertices() {
  for (TVertex* v : baseVertices) {
    v->x = x;
    v->y = y;
    v->z = 0;
    v->colour = colour;
  }
  for (TVertex* v : bufferVertices) v->colour = colour;
}

void TCellPoint::TransformVertices() {
  for (size_t i = 0; i < baseVertices.size() && i < bufferVertices.size(); ++i) {
    const TVertex* base = baseVertices[i];
    TVertex* out = bufferVertices[i];
    if (matrix) {  // a point outside a sprite (no matrix) keeps its own position
      const TVec4 p = TMatrix4::Transform(*matrix, TVec4(base->x, base->y, 0, 1));
      out->x = p.x;
      out->y = p.y;
      out->z = p.z;
    } else {
      out->x = base->x;
      out->y = base->y;
      out->z = 0;
    }
  }
}

// ---- TCellSprite -----------------------------------------------------------------

TCellSprite::TCellSprite() : TSprite(TNoVertices{}) {}

TCellSprite::~TCellSprite() = default;

TCellPoint* TCellSprite::GetPoint(int32_t row, int32_t column) {
  if (row < 0 || column < 0 || row >= static_cast<int32_t>(grid_.size()) ||
      column >= static_cast<int32_t>(grid_[row].size())) {
    return nullptr;
  }
  return &grid_[row][column];
}

void TCellSprite::SetCells(int32_t cellsX, int32_t cellsY) {
  // Counts come from content files: held to 1..256, since a count of 0 would divide by
  // zero in the rebuild and a damaged one would ask for a grid of billions of vertices.
  cellsX_ = std::clamp(cellsX, 1, kMaxContentCells);
  cellsY_ = std::clamp(cellsY, 1, kMaxContentCells);
  grid_.clear();
  AllocateVertices(static_cast<size_t>(cellsX_) * cellsY_ * 6);
  grid_.assign(cellsY_ + 1, std::vector<TCellPoint>(cellsX_ + 1));
  for (auto& row : grid_) {
    for (TCellPoint& point : row) point.matrix = &transform_;
  }
  // Vertex k of a cell sits on grid point (column + dc[k], row + dr[k]).
  const int dc[6] = {0, 0, 1, 1, 0, 1};
  const int dr[6] = {1, 0, 1, 1, 0, 0};
  for (int32_t j = 0; j < cellsY_; ++j) {
    for (int32_t k = 0; k < cellsX_; ++k) {
      const size_t first = (static_cast<size_t>(j) * cellsX_ + k) * 6;
      for (int n = 0; n < 6; ++n) {
        TCellPoint& point = grid_[j + dr[n]][k + dc[n]];
        point.baseVertices.push_back(&base_[first + n]);
        point.bufferVertices.push_back(&buffer_[first + n]);
      }
    }
  }
}

void TCellSprite::Rebuild() {
  if (grid_.empty() || !texture_.IsSet()) return;  // the texture's size is read below
  const TRect source = GetSourceRect();
  const int32_t spanX = source.right - source.left;
  const int32_t spanY = source.bottom - source.top;
  const float cw = static_cast<float>(spanX) / static_cast<float>(cellsX_);
  const float ch = static_cast<float>(spanY) / static_cast<float>(cellsY_);
  for (int32_t i = 0; i <= cellsY_; ++i) {
    for (int32_t j = 0; j <= cellsX_; ++j) {
      TCellPoint& point = grid_[i][j];
      point.colour = point.secondColour = 0xFFFFFFFFu;
      point.SetPosition(static_cast<float>(spanX / -2 + static_cast<int32_t>(cw * j)),
                        static_cast<float>(spanY / -2 + static_cast<int32_t>(ch * i)));
    }
  }
  const float W = static_cast<float>(texture_->GetWidth());
  const float H = static_cast<float>(texture_->GetHeight());
  if (W <= 0 || H <= 0) return;  // a picture of no size: its texture coordinates would divide by zero
  for (int32_t i = 0; i < cellsY_; ++i) {
    for (int32_t j = 0; j < cellsX_; ++j) {
      const float left = (source.left + static_cast<int32_t>(cw * j)) / W;
      const float right = (source.left + static_cast<int32_t>(cw * (j + 1))) / W;
      const float top = (source.top + static_cast<int32_t>(ch * i)) / H;
      const float bottom = (source.top + static_cast<int32_t>(ch * (i + 1))) / H;
      const float us[6] = {left, left, right, right, left, right};
      const float vs[6] = {bottom, top, bottom, bottom, top, top};
      const size_t first = (static_cast<size_t>(i) * cellsX_ + j) * 6;
      for (int n = 0; n < 6; ++n) {
        base_[first + n].u = buffer_[first + n].u = us[n];
        base_[first + n].v = buffer_[first + n].v = vs[n];
      }
    }
  }
}

void TCellSprite::UpdateTransform() {
  transform_.ComposeXY(angle, position.x, position.y, scale.x, scale.y);
  TransformRange(0, base_.size(), transform_, true);
}

void TCellSprite::SetAlpha(float value) {
  alpha_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  if (grid_.empty()) return;  // no points to colour until the cells are set
  const uint32_t alphaByte = AlphaColour() >> 24;
  for (int32_t i = 0; i < cellsY_; ++i) {
    for (int32_t j = 0; j < cellsX_; ++j) {
      TCellPoint& point = grid_[i][j];
      point.colour = WithAlpha(point.colour, alphaByte);
      point.secondColour = WithAlpha(point.secondColour, alphaByte);
      point.UpdateVertices();
    }
  }
}

void TCellSprite::Draw() {
  TRenderDevice* device = GetRenderDevice();
  // Without a grid there is no vertex storage to draw from; without a device (before
  // start-up or after shutdown) nowhere to draw.
  if (!texture_.IsSet() || !device || grid_.empty()) return;
  PrepareDraw(device);
  device->DrawVertexBuffer(&vertexBuffer_, kTriangleList, 0, cellsX_ * cellsY_ * 2);
}
