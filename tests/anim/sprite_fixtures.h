#pragma once
// Pictures and animation files for the sprite model tests, written into an asset
// folder, and animators loaded from them.

#include <array>
#include <memory>
#include <string>

#include "anim/core/animator.h"
#include "anim/models/sprite_anim_model.h"
#include "tests/anim/readback_fixture.h"

namespace sprite_test {

constexpr uint32_t kRed = 0xFFE4572Eu, kTeal = 0xFF29A19Cu, kMustard = 0xFFF3A712u;

using SpriteAssets = anim_test::AssetFolder;

// "assets/<name>.png" of one colour.
inline void Picture(const SpriteAssets& assets, const std::string& name, int w, int h, uint32_t argb = kRed) {
  assets.Png("assets/" + name + ".png", w, h, [argb](int, int) { return argb; });
}

// A new animator that has loaded the text as "assets/<file>".
inline std::unique_ptr<CAnimator> LoadAnimation(const SpriteAssets& assets, const std::string& file,
                                                const std::string& text, TBatch* atlas = nullptr) {
  assets.Write("assets/" + file, text);
  auto animator = std::make_unique<CAnimator>();
  animator->SetAtlas(atlas);
  animator->Load(file, false);
  return animator;
}

// A rectangle's edges in the order left, top, right, bottom, for comparisons.
inline std::array<int32_t, 4> Edges(const TRect& r) { return {r.left, r.top, r.right, r.bottom}; }

template <class Model = CSpriteAnimModel>
Model* ModelOf(const CAnimator& animator, const std::string& name) {
  return CastByTag<Model>(animator.GetModel(name));
}

inline uint32_t At(const std::vector<uint32_t>& pixels, int width, int x, int y) { return pixels[y * width + x]; }
inline int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

}  // namespace sprite_test
