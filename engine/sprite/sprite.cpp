/*
 * Keeps a quad in two copies: base_ in local coordinates around the pivot, and buffer_, the
 * transformed copy that is drawn and hit-tested. Rebuild works out the base corners and texture
 * coordinates from the texture, source rectangle and centre, and UpdateTransform then carries the
 * base through angle, scale and position into the buffer. The setters for texture, rectangle and
 * centre run both steps in that order once a texture is set. Draw only reads the buffer, so a
 * changed position, angle or scale stays invisible until UpdateTransform runs.
 */
#include "engine/sprite/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/asset_manager.h"
#include "engine/assets/texture_pool.h"
#include "engine/math/channel_byte.h"
#include "engine/math/quad.h"

uint32_t AlphaToColour(float alpha) { return (ChannelByte(alpha * 255.0f) << 24) | 0x00FFFFFFu; }

TSprite::TSprite() { AllocateVertices(4); }

TSprite::TSprite(TNoVertices) {}

TSprite::~TSprite() = default;

void TSprite::AllocateVertices(size_t count) {
  TVertex white;
  white.colour = 0xFFFFFFFFu;
  base_.assign(count, white);
  buffer_.assign(count, white);
  // The device's view holds a raw pointer into buffer_, so it is taken again after each assign;
  // resizing buffer_ anywhere else would leave it pointing at freed storage.
  vertexBuffer_.vertices = buffer_.empty() ? nullptr : buffer_.data();
  vertexBuffer_.count = static_cast<int32_t>(buffer_.size());
  if (count == 4) {
    // Corner order left-bottom, left-top, right-bottom, right-top.
    const float us[4] = {0, 0, 1, 1};
    const float vs[4] = {1, 0, 1, 0};
    for (size_t i = 0; i < 4; ++i) {
      base_[i].u = buffer_[i].u = us[i];
      base_[i].v = buffer_[i].v = vs[i];
    }
  }
}

uint32_t TSprite::AlphaColour() const { return AlphaToColour(alpha_); }

void TSprite::SetAlpha(float value) {
  // NaN is tested first because std::min would return it unchanged. A negative alpha is kept as
  // given in alpha_, and only its colour byte is held to 0.
  alpha_ = std::isnan(value) ? 0.0f : std::min(value, 1.0f);
  const uint32_t colour = AlphaColour();
  for (TVertex& v : base_) v.colour = colour;
  for (TVertex& v : buffer_) v.colour = colour;
}

void TSprite::SetTexture(const TSafePointer<TTexture*>& texture) {
  texture_ = texture;  // target and aux
  if (texture_.IsSet()) {
    // Rebuild must come first, since UpdateTransform reads the base vertices it writes. Both are
    // virtual, so a derived sprite reshapes itself here. Setting an empty texture keeps the old
    // vertices, and Draw then skips the sprite.
    Rebuild();
    UpdateTransform();
  }
}

void TSprite::SetTextureByName(const std::string& name) {
  TAssetManager* manager = GetAssetManager();
  if (!manager) return;  // before start-up or after shutdown: no pool to ask, none used through null
  SetTexture(manager->GetGlobalPool()->GetTexture(name));
}

void TSprite::SetSourceRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // The flag must be set before Rebuild, which reads it through GetWidth and GetHeight. Without a
  // texture the rectangle is only stored, and a later SetTexture applies it.
  flags_ |= kSourceRectSet;
  source_ = TRect(left, top, right, bottom);
  if (texture_.IsSet()) {
    Rebuild();
    UpdateTransform();
  }
}

void TSprite::SetCentre(float x, float y) {
  flags_ |= kCentreSet;
  centre_ = TVec2(x, y);
  if (texture_.IsSet()) {
    Rebuild();
    UpdateTransform();
  }
}

bool TSprite::HitTest(int32_t x, int32_t y) const {
  // A cell sprite before its cells are set has no vertices: no hit, nothing read past them.
  if (buffer_.size() < 4) return false;
  // Corners are stored in strip order; 0, 1, 3, 2 goes round the outline as the quad test needs.
  const int order[4] = {0, 1, 3, 2};
  float xs[4], ys[4];
  for (int i = 0; i < 4; ++i) {
    xs[i] = buffer_[order[i]].x;
    ys[i] = buffer_[order[i]].y;
  }
  return IsPointInQuad(ys, xs, static_cast<float>(x), static_cast<float>(y));
}

int32_t TSprite::GetWidth() const {
  // An explicit source rectangle wins over the atlas rectangle, and that over the full texture,
  // whose size would be that of the whole atlas page.
  if (flags_ & kSourceRectSet) return source_.right - source_.left;
  if (!texture_.IsSet()) return 0;
  if (const TRect* atlas = AtlasRectOf(texture_)) return atlas->right - atlas->left;
  return texture_->GetWidth();
}

int32_t TSprite::GetHeight() const {
  if (flags_ & kSourceRectSet) return source_.bottom - source_.top;
  if (!texture_.IsSet()) return 0;
  if (const TRect* atlas = AtlasRectOf(texture_)) return atlas->bottom - atlas->top;
  return texture_->GetHeight();
}

TRect TSprite::GetSourceRect() const {
  if (flags_ & kSourceRectSet) return source_;
  if (!texture_.IsSet()) return TRect(0, 0, 0, 0);  // no texture to read a size from
  return TRect(0, 0, texture_->GetWidth(), texture_->GetHeight());
}

void TSprite::SetFlipX(bool mirrored) {
  const bool current = (flags_ & kFlippedX) != 0;
  if (current != mirrored && buffer_.size() >= 4) {  // no vertices yet: nothing to swap
    // Only u is exchanged, between a left and a right vertex each time, so u values of 0, 0, 1, 1
    // become 1, 1, 0, 0. The swap is its own inverse, so it runs only when the state changes;
    // asking twice for a mirror does not undo it.
    std::swap(buffer_[0].u, buffer_[3].u);
    std::swap(buffer_[1].u, buffer_[2].u);
  }
  if (mirrored) {
    flags_ |= kFlippedX;
  } else {
    flags_ &= ~kFlippedX;
  }
}

void TSprite::Rebuild() {
  if (!texture_.IsSet() || base_.size() < 4) return;  // fewer vertices than a quad: none written past them
  const int32_t w = GetWidth();
  const int32_t h = GetHeight();
  float d = 0, c = 0;
  if (flags_ & kCentreSet) {
    // Shifts the quad so that the centre, counted in texels from the picture's left top, lands on
    // the local origin. Width 100 and centre 20 give d = 30, so x runs from -20 to 80.
    d = static_cast<float>(w) * 0.5f - centre_.x;
    c = static_cast<float>(h) * 0.5f - centre_.y;
  }
  // Whole-number halves keep the edges of a centred quad on whole coordinates; a width of 101
  // gives 50 and a quad 100 wide.
  const float e = static_cast<float>(w / 2);
  const float f = static_cast<float>(h / 2);
  const float left = d - e, right = d + e, top = c - f, bottom = c + f;

  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  const float W = static_cast<float>(texture_->GetWidth());
  const float H = static_cast<float>(texture_->GetHeight());
  const TRect* atlas = AtlasRectOf(texture_);
  if (W > 0 && H > 0) {  // a picture of no size: its texture coordinates would divide by zero
    if ((flags_ & kSourceRectSet) && atlas) {
      // The source rectangle counts from the atlas item's own corner: an item at 256 with a source
      // left of 10 on a 1024-texel page starts at 266 / 1024.
      u0 = static_cast<float>(atlas->left + source_.left) / W;
      v0 = static_cast<float>(atlas->top + source_.top) / H;
      u1 = static_cast<float>(atlas->left + source_.right) / W;
      v1 = static_cast<float>(atlas->top + source_.bottom) / H;
    } else if (flags_ & kSourceRectSet) {
      u0 = static_cast<float>(source_.left) / W;
      v0 = static_cast<float>(source_.top) / H;
      u1 = static_cast<float>(source_.right) / W;
      v1 = static_cast<float>(source_.bottom) / H;
    } else if (atlas) {
      u0 = static_cast<float>(atlas->left) / W;
      v0 = static_cast<float>(atlas->top) / H;
      u1 = static_cast<float>(atlas->right) / W;
      v1 = static_cast<float>(atlas->bottom) / H;
    }
  }

  const float xs[4] = {left, left, right, right};
  const float ys[4] = {bottom, top, bottom, top};
  const float us[4] = {u0, u0, u1, u1};
  const float vs[4] = {v1, v0, v1, v0};
  const uint32_t colour = AlphaColour();
  for (int i = 0; i < 4; ++i) {
    TVertex& v = base_[i];
    v.x = xs[i];
    v.y = ys[i];
    v.z = 0;
    v.u = us[i];
    v.v = vs[i];
    v.colour = colour;
    // The drawn copy is untransformed here, so UpdateTransform must follow before the sprite is
    // drawn.
    buffer_[i] = v;
  }
}

void TSprite::TransformRange(size_t first, size_t count, const TMatrix4& matrix, bool withTexture) {
  for (size_t i = first; i < first + count && i < base_.size(); ++i) {
    const TVec4 p = TMatrix4::Transform(matrix, TVec4(base_[i].x, base_[i].y, 0.0f, 1.0f));
    buffer_[i].x = p.x;
    buffer_[i].y = p.y;
    buffer_[i].z = p.z;
    buffer_[i].colour = base_[i].colour;
    if (withTexture) {
      buffer_[i].u = base_[i].u;
      buffer_[i].v = base_[i].v;
    }
  }
}

void TSprite::UpdateTransform() {
  if (base_.empty()) return;
  transform_.ComposeXY(angle, position.x, position.y, scale.x, scale.y);
  TransformRange(0, base_.size(), transform_, false);  // u and v stay: a mirror survives
}

void TSprite::PrepareDraw(TRenderDevice* device) {
  device->SetBlendMode(blendMode_);
  // A turned or scaled picture no longer maps texel to pixel, so it gets filter 1, the one
  // SetLinearFilter picks, whatever the sprite's own setting.
  if (angle != 0.0f || scale.x != 1.0f || scale.y != 1.0f) {
    device->SetFilterMode(1);
  } else {
    device->SetFilterMode(filterMode_);
  }
  // Callers must have checked that a texture is set.
  texture_->Bind();
}

void TSprite::Draw() {
  TRenderDevice* device = GetRenderDevice();
  if (!texture_.IsSet() || !device) return;  // no device before start-up or after shutdown: no draw through null
  PrepareDraw(device);
  device->DrawVertexBuffer(&vertexBuffer_, kTriangleStrip, 0, 2);
}
