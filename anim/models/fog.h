#pragma once
// Drifting fog, mist or clouds: one texture drawn as stacked layers over a rectangle,
// each layer scrolling its texture coordinates in one direction at its own speed, with
// a border across which the fog fades out to the rectangle's edges. Created by the
// model factory for "fog"; it does not follow any handle.

#include <array>
#include <list>
#include <string>

#include "anim/core/anim_model.h"
#include "engine/assets/batch.h"
#include "engine/render/render_device.h"
#include "engine/util/content_range.h"

class CFog : public CAnimModel {
 public:
  static constexpr int kLayerVertices = 30;  // ten triangles
  // Drift speeds are tuned for up to three layers; more only repeat the top one fainter,
  // each half as opaque as the one below.
  static constexpr int kMaxFogLayers = kMaxContentCount;

  struct TLayer {
    std::array<TVertex, kLayerVertices> vertices{};
    TVertexBuffer buffer;  // views `vertices`
    float du = 0.0f;       // texture coordinates per second
    float dv = 0.0f;
  };

  CFog(CAnimator* owner, std::string name);

  void Load(TXmlNode& node) override;
  void Update(float dt) override;
  void Draw() override;

  void ScrollLayer(TLayer& layer, float dt);

  const std::list<TLayer>& Layers() const { return layers_; }
  const TTextureRef& Texture() const { return texture_; }

 private:
  void FillLayer(TLayer& layer, uint8_t alpha, uint32_t rgb) const;

  std::list<TLayer> layers_;  // bottom layer first
  TTextureRef texture_;
  float w_ = 0.0f, h_ = 0.0f;
  float x_ = 0.0f, y_ = 0.0f;
  int16_t layerCount_ = 0;
  float speed_ = 0.0f;
  float borderX_ = 0.0f, borderY_ = 0.0f;
  float trans_ = 0.0f;
};
