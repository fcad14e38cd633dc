#pragma once
// The cached image asset: a GPU texture loaded from a PNG or JPEG file, or created
// empty as a render target or dynamic texture. It keeps the image size from the file
// header, creates its GPU texture lazily, gives it up and takes it back around a
// device reset, and answers pixel hit tests from a CPU copy of the alpha channel.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/math/rect.h"

struct TGpuTexture;
class TTexture;

// A texture safe pointer to an atlas item carries in `aux` the address of the item's
// rectangle (texels of its page).
inline const TRect* AtlasRectOf(const TSafePointer<TTexture*>& texture) {
  return reinterpret_cast<const TRect*>(texture.aux);
}
inline void SetAtlasRect(TSafePointer<TTexture*>& texture, const TRect* rect) {
  texture.aux = reinterpret_cast<uintptr_t>(rect);
}

class TTexture : public TAsset {
 public:
  KV_CLASS_TAG(TTexture, TAsset)

  enum : int32_t { kFromFile = 0, kRenderTarget = 1, kDynamic = 2 };

  // An empty file texture, loaded by Load.
  TTexture() = default;
  // A render target (kind 1) or dynamic texture (kind 2) of the size, created at once
  // and named from the created-texture counter ("0l", "1l", ...).
  TTexture(int32_t kind, int32_t width, int32_t height);
  ~TTexture() override;

  // Opens the path, or failing that the same path with the extension "jpg", reads the
  // size from the header and creates the GPU texture. False when neither file exists.
  bool Load(const std::string& path, TTexturePool* pool) override;
  void Create() override;
  void Unload() override;

  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  // Sets the image width the texture's users read (texture coordinates, sprite sizes).
  void SetWidth(int32_t width) { width_ = width; }
  int32_t GetKind() const { return kind_; }
  TGpuTexture* GetDeviceTexture() const { return gpu_; }
  // The file the texture was read from (it may differ from the name in letter case).
  const std::string& GetFilePath() const { return filePath_; }

  // Makes the texture current for drawing, switching to linear filtering when the
  // screen is transformed or scaled. A picture that cannot be decoded is read again at
  // every bind, and binds as fully transparent meanwhile.
  void Bind();
  // Whether the pixel is not fully transparent. Coordinates both within [0, 1] are
  // fractions of the size; others are pixels, clamped to the picture.
  bool IsOpaqueAt(float x, float y) const;
  // Draws the rectangle (pixels of this texture) into the target so that its top-left
  // corner lands at (x, y): the sprite's middle goes to the integer half sizes past it.
  void DrawRegionInto(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x, int32_t y,
                      const TSafePointer<TTexture*>& target);

  // The value the next created texture's name is made from.
  static uint32_t CreatedCounter();

 private:
  bool DecodeAndUpload();
  void ReleaseDeviceTexture();
  void ReleaseBlank();

  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t kind_ = kFromFile;
  TGpuTexture* gpu_ = nullptr;
  // One transparent texel bound in place of a device texture this texture lacks; it is
  // not the texture's device texture (hit tests and reloads see none).
  TGpuTexture* blank_ = nullptr;
  std::string filePath_;
  // Alpha bytes of the decoded picture, row by row; empty when it had no alpha.
  std::vector<uint8_t> alpha_;
  int32_t alphaWidth_ = 0;
  int32_t alphaHeight_ = 0;
};
