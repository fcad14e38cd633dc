#include "anim/models/fog.h"

#include "anim/core/animator.h"
#include "engine/assets/texture.h"
#include "engine/util/content_range.h"
#include "engine/math/float_math.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"

namespace {

// Texture coordinates run past 0..1 and back by whole repeats; keep them within ±2.
void WrapCoordinate(std::array<TVertex, CFog::kLayerVertices>& vertices, float TVertex::*coordinate) {
  const float first = vertices[0].*coordinate;
  float shift = 0.0f;
  if (first > 2.0f) shift = -2.0f;
  if (first < -2.0f) shift = 2.0f;
  if (shift == 0.0f) return;
  for (TVertex& v : vertices) v.*coordinate += shift;
}

}  // namespace

CFog::CFog(CAnimator* owner, std::string name) : CAnimModel(owner, name) {}

void CFog::Load(TXmlNode& node) {
  texture_.SetName(node.GetAttribute("texture"));
  const std::string dir = node.GetAttribute("dir");
  x_ = FloatAttribute(node, "x");
  y_ = FloatAttribute(node, "y");
  w_ = FloatAttribute(node, "w");
  h_ = FloatAttribute(node, "h");
  speed_ = FloatAttribute(node, "speed");
  const std::string file = GetOwner() ? GetOwner()->GetFileName() : std::string("(no file)");
  // The count is the 16-bit integer part; none at or below 0. Each layer owns a buffer
  // and is drawn every frame, so a count beyond the content range is held to it: a
  // damaged count stalled every frame.
  const int16_t layers = static_cast<int16_t>(IntAttribute(node, "layers"));
  layerCount_ = static_cast<int16_t>(
      layers <= 0 ? 0 : ClampContentNumber(layers, 0, kMaxFogLayers, file, "model " + GetName(), "layers"));
  borderX_ = FloatAttribute(node, "border_x");
  borderY_ = FloatAttribute(node, "border_y");
  trans_ = FloatAttribute(node, "trans");
  const uint32_t red = static_cast<uint8_t>(IntAttribute(node, "r"));
  const uint32_t green = static_cast<uint8_t>(IntAttribute(node, "g"));
  const uint32_t blue = static_cast<uint8_t>(IntAttribute(node, "b"));
  const uint32_t rgb = (red << 16) | (green << 8) | blue;

  int32_t alpha = TruncToInt(trans_ * 255.0f);
  float s = speed_ / 10000.0f;
  for (int k = 0; k < layerCount_; ++k) {
    TLayer& layer = layers_.emplace_back();
    if (dir == "up") {
      layer.dv = s;
    } else if (dir == "down") {
      layer.dv = -s;
    } else if (dir == "left") {
      layer.du = s;
    } else if (dir == "right") {
      layer.du = -s;
    }
    const auto layerAlpha = static_cast<uint8_t>(alpha);
    // Upper layers drift faster: with two layers seven times, with three each three times.
    if (layerCount_ == 2) s *= 7.0f;
    if (layerCount_ == 3) s *= 3.0f;
    alpha /= 2;
    FillLayer(layer, layerAlpha, rgb);
  }
}

void CFog::FillLayer(TLayer& layer, uint8_t alpha, uint32_t rgb) const {
  const float left = x_ - w_ / 2, right = x_ + w_ / 2, top = y_ - h_ / 2, bottom = y_ + h_ / 2;
  const float bw = w_ * borderX_, bh = h_ * borderY_;
  const uint32_t outer = rgb, inner = rgb | (static_cast<uint32_t>(alpha) << 24);
  auto corner = [](float x, float y, float u, float v, uint32_t colour) {
    TVertex vertex;
    vertex.x = x;
    vertex.y = y;
    vertex.colour = colour;
    vertex.u = u;
    vertex.v = v;
    return vertex;
  };
  const TVertex outerTL = corner(left, top, 0, 0, outer);
  const TVertex outerTR = corner(right, top, 1, 0, outer);
  const TVertex innerTL = corner(left + bw, top + bh, borderX_, borderY_, inner);
  const TVertex innerTR = corner(right - bw, top + bh, 1 - borderX_, borderY_, inner);
  const TVertex innerBL = corner(left + bw, bottom - bh, borderX_, 1 - borderY_, inner);
  const TVertex innerBR = corner(right - bw, bottom - bh, 1 - borderX_, 1 - borderY_, inner);
  const TVertex outerBL = corner(left, bottom, 0, 1, outer);
  const TVertex outerBR = corner(right, bottom, 1, 1, outer);
  layer.vertices = {
      outerTL, outerTR, innerTL,  // top border
      innerTL, outerTR, innerTR,
      outerTL, innerTL, outerBL,  // left border
      outerBL, innerTL, innerBL,
      innerTL, innerTR, innerBL,  // inner rectangle
      innerBL, innerTR, innerBR,
      innerTR, outerTR, innerBR,  // right border
      innerBR, outerTR, outerBR,
      outerBL, innerBL, innerBR,  // bottom border
      outerBL, innerBR, outerBR,
  };
  layer.buffer.vertices = layer.vertices.data();
  layer.buffer.count = kLayerVertices;
}

void CFog::ScrollLayer(TLayer& layer, float dt) {
  for (TVertex& v : layer.vertices) {
    if (layer.du != 0.0f) v.u += dt * layer.du;
    if (layer.dv != 0.0f) v.v += dt * layer.dv;
  }
  WrapCoordinate(layer.vertices, &TVertex::u);
  WrapCoordinate(layer.vertices, &TVertex::v);
}

void CFog::Update(float dt) {
  for (TLayer& layer : layers_) ScrollLayer(layer, dt);
}

void CFog::Draw() {
  TRenderDevice* device = GetRenderDevice();
  TTexture* texture = texture_.Get();
  // A fog whose picture is missing has nothing to bind; without a device (tests,
  // shutdown) there is nothing to draw with.
  if (device == nullptr || texture == nullptr || layers_.empty()) return;
  // Normal blending of its own: the state the previous model left (additive particles,
  // say) must not leak into the fog.
  device->SetBlendMode(0);
  texture->Bind();
  for (const TLayer& layer : layers_) device->DrawVertexBuffer(&layer.buffer, kTriangleList, 0, 10);
}
