#pragma once
// A textured quadrilateral: one picture or one region of it, centred on its pivot,
// moved, turned, scaled and faded by a transform of its own.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/math/matrix4.h"
#include "engine/math/vec.h"
#include "engine/math/vertex.h"
#include "engine/render/render_device.h"
#include "engine/safe/safe_pointer.h"

class TSprite {
 public:
  // Flag bits.
  static constexpr uint32_t kCentreSet = 1;
  static constexpr uint32_t kSourceRectSet = 2;
  static constexpr uint32_t kFlippedX = 4;

  // A quad of four vertices at the origin, white, showing the whole picture.
  TSprite();
  TSprite(const TSprite&) = delete;
  TSprite& operator=(const TSprite&) = delete;

  // Alpha above 1 is kept as 1; every vertex colour becomes white with that alpha, its
  // byte held to 0..255 (see AlphaToColour).
  virtual void SetAlpha(float alpha);
  virtual ~TSprite();
  virtual void SetTexture(const TSafePointer<TTexture*>& texture);
  // The global pool's texture for the name (atlas items included).
  virtual void SetTextureByName(const std::string& name);
  virtual void SetSourceRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
  virtual void SetCentre(float x, float y);
  virtual bool HitTest(int32_t x, int32_t y) const;
  virtual void Draw();
  virtual void UpdateTransform();
  virtual void Rebuild();

  TSafePointer<TTexture*> GetTexture() const { return texture_; }
  int32_t GetWidth() const;
  int32_t GetHeight() const;
  TRect GetSourceRect() const;
  TVec3 GetPosition() const { return position; }
  float GetAngle() const { return angle; }
  TVec2 GetScale() const { return scale; }
  float GetAlpha() const { return alpha_; }
  TVec2 GetCentre() const { return centre_; }
  uint32_t GetFlags() const { return flags_; }
  void SetBlendMode(int32_t mode) { blendMode_ = mode; }
  void SetLinearFilter() { filterMode_ = 1; }
  int32_t GetFilterMode() const { return filterMode_; }
  // Mirrors the picture left to right in the drawn vertices (a rebuild undoes it).
  void SetFlipX(bool mirrored);

  const std::vector<TVertex>& BaseVertices() const { return base_; }
  const std::vector<TVertex>& BufferVertices() const { return buffer_; }

  // Written directly by the owner, who then calls UpdateTransform.
  TVec3 position;
  float angle = 0.0f;
  TVec2 scale{1.0f, 1.0f};

 protected:
  struct TNoVertices {};
  // Leaves the vertex storage empty (for sprites that shape their own).
  explicit TSprite(TNoVertices);
  // Makes base and buffer storage of the count, all vertices white at the origin.
  void AllocateVertices(size_t count);
  // The colour of every vertex for the current alpha.
  uint32_t AlphaColour() const;
  // Buffer vertices [first, first + count) := base vertices through the matrix
  // (position and colour; texture coordinates too when asked).
  void TransformRange(size_t first, size_t count, const TMatrix4& matrix, bool withTexture);
  // Stage-0 filter and blend as every sprite draw sets them, then binds the texture.
  void PrepareDraw(TRenderDevice* device);

  TSafePointer<TTexture*> texture_;
  std::vector<TVertex> base_;
  std::vector<TVertex> buffer_;
  TVertexBuffer vertexBuffer_;  // views buffer_
  TVec2 centre_;
  float alpha_ = 1.0f;
  TMatrix4 transform_;
  uint32_t flags_ = 0;
  TRect source_{0, 0, 1, 1};
  int32_t blendMode_ = 0;
  int32_t filterMode_ = 0;
};

// White with the alpha's byte. Alphas outside [0, 1] are clamped and NaN gives 0: a
// negative alpha would otherwise wrap to a nearly opaque byte, one above 1 to a
// half-transparent one, and NaN has no byte at all.
uint32_t AlphaToColour(float alpha);
