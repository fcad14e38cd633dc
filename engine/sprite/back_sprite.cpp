/*
 * Shapes, places and draws a background of two quads, each with its own texture, kept in one store
 * of eight vertices: 0 to 3 for the first quad, 4 to 7 for the second. The constructors centre
 * both quads on the local origin, so they lie on top of each other until UpdateTransform moves
 * them apart in the drawn vertices, which are what Draw and HitTest read. A sprite made without
 * images draws nothing until it is given a texture, for instance by SetTextures.
 */
#include "engine/sprite/back_sprite.h"

#include <cmath>

#include "engine/assets/batch.h"
#include "engine/math/quad.h"

namespace {

constexpr float kPage = 1024.0f;
constexpr float kHalfSpan = 640.0f;  // half of the 1280-texel background

bool InQuad(const std::vector<TVertex>& v, int first, float x, float y) {
  // Vertices are stored in strip order: left-bottom, left-top, right-bottom, right-top. Taking the
  // last two in reverse walks the outline; strip order would cross itself.
  const int order[4] = {0, 1, 3, 2};
  float xs[4], ys[4];
  for (int i = 0; i < 4; ++i) {
    xs[i] = v[first + order[i]].x;
    ys[i] = v[first + order[i]].y;
  }
  return IsPointInQuad(ys, xs, x, y);
}

}  // namespace

TBackSprite::TBackSprite() : TSprite(TNoVertices{}) {
  AllocateVertices(8);
  // 0.99951171875 is 1 - 0.5 / 1024, half a texel short of the right edge of a 1024-texel picture.
  const float firstUs[4] = {0, 0, 0.99951171875f, 0.99951171875f};
  const float secondUs[4] = {0, 0, 1, 1};
  const float vs[4] = {1, 0, 1, 0};
  BuildQuad(0, 512, 384, firstUs, vs);
  BuildQuad(4, 512, 384, secondUs, vs);
}

TBackSprite::TBackSprite(const TBatchImage& first, const TBatchImage& second) : TSprite(TNoVertices{}) {
  AllocateVertices(8);
  madeFromImages_ = true;
  texture_ = first.texture;
  second_ = second.texture;
  firstRect_ = first.source;
  secondRect_ = second.source;
  const TRect& a = firstRect_;
  const TRect& b = secondRect_;

  const int32_t wA = a.right - a.left;
  const int32_t hA = a.bottom - a.top;
  // An empty first image gets no half-texel inset: its width would divide by zero.
  const float uEnd = wA > 0 ? a.right / kPage - 0.5f / static_cast<float>(wA) : a.right / kPage;
  const float firstUs[4] = {a.left / kPage, a.left / kPage, uEnd, uEnd};
  const float firstVs[4] = {a.bottom / kPage, a.top / kPage, a.bottom / kPage, a.top / kPage};
  BuildQuad(0, static_cast<float>(wA / 2), static_cast<float>(hA / 2), firstUs, firstVs);

  // Turned picture: the screen's left edge is the stored top row, its top edge the
  // stored right column.
  const int32_t shownW = b.bottom - b.top;
  // A stored rectangle 768 wide and 256 high is shown 256 wide and 768 high.
  const int32_t shownH = b.right - b.left;
  const float secondUs[4] = {b.left / kPage, b.right / kPage, b.left / kPage, b.right / kPage};
  const float secondVs[4] = {b.top / kPage, b.top / kPage, b.bottom / kPage, b.bottom / kPage};
  BuildQuad(4, static_cast<float>(shownW / 2), static_cast<float>(shownH / 2), secondUs, secondVs);
}

TBackSprite::~TBackSprite() = default;

void TBackSprite::SetAlpha(float value) {
  alpha_ = std::isnan(value) ? 0.0f : value;
  const uint32_t colour = AlphaColour();
  for (TVertex& v : base_) v.colour = colour;
  // Both arrays are coloured: the change shows without a transform, and the next transform, which
  // copies base colours, keeps it.
  for (TVertex& v : buffer_) v.colour = colour;
}

void TBackSprite::BuildQuad(int first, float halfW, float halfH, const float us[4], const float vs[4]) {
  const float xs[4] = {-halfW, -halfW, halfW, halfW};
  const float ys[4] = {halfH, -halfH, halfH, -halfH};
  for (int i = 0; i < 4; ++i) {
    TVertex& v = base_[first + i];
    v.x = xs[i];
    v.y = ys[i];
    v.z = 0;
    v.u = us[i];
    v.v = vs[i];
    buffer_[first + i] = v;
  }
}

void TBackSprite::SetTextures(const TSafePointer<TTexture*>& first, const TSafePointer<TTexture*>& second) {
  texture_ = first;
  second_ = second;
}

bool TBackSprite::HitTest(int32_t x, int32_t y) const {
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  return InQuad(buffer_, 0, fx, fy) != InQuad(buffer_, 4, fx, fy);
}

void TBackSprite::UpdateTransform() {
  float offsets[2] = {-128.0f, 128.0f};
  if (madeFromImages_) {
    // These offsets put the first quad's left edge at -640 and the second's right edge at 640.
    // Shown widths of 1024 and 256 give -128 and 512, so the quads span -640 to 384 and 384 to 640
    // and meet.
    offsets[0] = static_cast<float>((firstRect_.right - firstRect_.left) / 2) - kHalfSpan;
    offsets[1] = kHalfSpan - static_cast<float>((secondRect_.bottom - secondRect_.top) / 2);
  }
  // Composed without the position, so the offset is scaled but the position added below is not: at
  // scale 0.5 and angle 0 an offset of -128 becomes -64.
  transform_.ComposeXY(angle, 0, 0, scale.x, scale.y);
  for (int quad = 0; quad < 2; ++quad) {
    const float offset = TMatrix4::Transform(transform_, TVec4(offsets[quad], 0, 0, 1)).x;
    TMatrix4 placement;
    placement.ComposeXY(angle, offset + position.x, position.y, scale.x, scale.y);
    TransformRange(quad * 4, 4, placement, false);
  }
}

void TBackSprite::Draw() {
  TRenderDevice* device = GetRenderDevice();
  if (!texture_.IsSet() || !device) return;  // no device before start-up or after shutdown
  device->SetFilterMode(1);
  texture_->Bind();
  device->DrawVertexBuffer(&vertexBuffer_, kTriangleStrip, 0, 2);
  if (second_.IsSet()) {  // a second picture already released is not bound as null
    second_->Bind();
    device->DrawVertexBuffer(&vertexBuffer_, kTriangleStrip, 4, 2);
  }
}
