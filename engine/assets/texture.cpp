#include "engine/assets/texture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include "engine/app/window_layer.h"
#include "engine/assets/asset_path.h"
#include "engine/assets/image_file.h"
#include "engine/render/render_device.h"
#include "engine/sprite/sprite.h"
#include "platform/fs/case_lookup.h"
#include "platform/render/gpu_device.h"
#include "platform/render/gpu_texture.h"
#include "platform/runtime/log.h"

namespace {

uint32_t g_createdCounter = 0;

}  // namespace

uint32_t TTexture::CreatedCounter() { return g_createdCounter; }

TTexture::TTexture(int32_t kind, int32_t width, int32_t height) : width_(width), height_(height), kind_(kind) {
  gpu_ = GpuCreateTexture(width, height, TGpuTextureFormat::kArgb, true);
  SetName(std::to_string(g_createdCounter) + "l");
  ++g_createdCounter;
  if (gpu_) flags_ |= kHoldsDeviceResource;
}

TTexture::~TTexture() {
  ReleaseDeviceTexture();
  ReleaseBlank();
}

void TTexture::ReleaseBlank() {
  GpuDeleteTexture(blank_);
  blank_ = nullptr;
}

void TTexture::ReleaseDeviceTexture() {
  if (flags_ & kHoldsDeviceResource) {
    flags_ &= ~kHoldsDeviceResource;
    GpuDeleteTexture(gpu_);
  }
  gpu_ = nullptr;
}

bool TTexture::Load(const std::string& path, TTexturePool* pool) {
  // The path, or failing that its twin: the last three characters of the path become "jpg".
  const std::string twin = path.substr(0, path.size() < 3 ? 0 : path.size() - 3) + "jpg";
  const std::string* name = nullptr;
  std::string file;
  FILE* stream = nullptr;
  for (const std::string* candidate : {&path, &twin}) {
    file = FindFileIgnoringCase(*candidate);
    stream = file.empty() ? nullptr : std::fopen(file.c_str(), "rb");
    if (stream) {
      name = candidate;
      break;
    }
  }
  if (!stream) return false;

  // The header reader follows the attempt that opened: the "jpg" twin is read as a JPEG.
  const bool jpegTwin = name == &twin;
  float width = 0, height = 0;
  if (jpegTwin) {
    ReadJpegSize(stream, &width, &height);
  } else {
    ReadPngSize(stream, &width, &height);
  }
  std::fclose(stream);

  width_ = static_cast<int32_t>(width);
  height_ = static_cast<int32_t>(height);
  SetOwnerPool(pool);
  SetName(*name);
  filePath_ = file;
  Create();
  return true;
}

void TTexture::Create() {
  if (flags_ & kHoldsDeviceResource) return;
  if (kind_ != kFromFile || filePath_.empty()) return;
  DecodeAndUpload();
}

bool TTexture::DecodeAndUpload() {
  TImage image;
  if (!DecodeImageFile(filePath_, &image, GpuMaxTextureSide(), TPixelOrder::kBgra)) return false;
  static_assert(std::endian::native == std::endian::little, "B, G, R, A bytes read as A8R8G8B8 words");
  // The vector's storage comes from operator new, aligned for any word.
  const auto* argb = reinterpret_cast<const uint32_t*>(image.rgba.data());
  gpu_ = GpuCreateTexture(image.width, image.height,
                          image.hasAlpha ? TGpuTextureFormat::kArgb : TGpuTextureFormat::kXrgb, false, argb);
  if (!gpu_) return false;
  flags_ |= kHoldsDeviceResource;
  ReleaseBlank();
  alpha_.clear();
  if (image.hasAlpha) {
    const size_t pixels = static_cast<size_t>(image.width) * image.height;
    alpha_.resize(pixels);
    for (size_t i = 0; i < pixels; ++i) alpha_[i] = image.rgba[i * 4 + 3];
  }
  alphaWidth_ = image.width;
  alphaHeight_ = image.height;
  return true;
}

void TTexture::Unload() {
  ReleaseBlank();  // made on the device being reset
  if (!(flags_ & kHoldsDeviceResource)) return;
  ReleaseDeviceTexture();
  alpha_.clear();
  alpha_.shrink_to_fit();
}

void TTexture::Bind() {
  if (!gpu_ && kind_ == kFromFile && !GetName().empty()) Create();
  TRenderDevice* device = GetRenderDevice();
  if (device && (WindowLayerHasTransform() || device->Letterbox().scaleY != 1.0f)) device->SetFilterMode(1);
  if (gpu_) {
    GpuBindTexture(gpu_);
    return;
  }
  // A picture that will not decode (or a target the device refused) binds one transparent
  // texel: left as it was, stage 0 would show the previous texture in this one's place.
  if (!blank_) {
    const uint32_t clear = 0;
    blank_ = GpuCreateTexture(1, 1, TGpuTextureFormat::kArgb, false, &clear);
  }
  if (blank_) GpuBindTexture(blank_);
}

bool TTexture::IsOpaqueAt(float x, float y) const {
  if (!gpu_) return false;
  int32_t w = 0, h = 0;
  if (kind_ == kFromFile) {
    if (alpha_.empty()) return true;  // no alpha channel: opaque everywhere
    w = alphaWidth_;
    h = alphaHeight_;
  } else {
    w = GpuTextureWidth(gpu_);
    h = GpuTextureHeight(gpu_);
  }
  float px = x, py = y;
  if (x >= 0 && x <= 1 && y >= 0 && y <= 1) {
    px = x * static_cast<float>(w);
    py = y * static_cast<float>(h);
  }
  // A fraction of a picture without a size is not a number: read as 0, it stays a pixel of
  // the picture instead of an index far outside it.
  if (std::isnan(px)) px = 0;
  if (std::isnan(py)) py = 0;
  // Clamp before converting, so that huge values stay defined and the index stays
  // inside the picture (a coordinate that is no number reads as 0), never far outside it.
  const int32_t column = static_cast<int32_t>(std::clamp(std::trunc(px), 0.0f, static_cast<float>(w - 1)));
  const int32_t row = static_cast<int32_t>(std::clamp(std::trunc(py), 0.0f, static_cast<float>(h - 1)));
  if (kind_ == kFromFile) return alpha_[static_cast<size_t>(row) * w + column] != 0;
  uint32_t pixel = 0;
  if (!GpuReadTexture(gpu_, column, row, 1, 1, &pixel)) return false;
  return (pixel >> 24) != 0;
}

void TTexture::DrawRegionInto(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x, int32_t y,
                              const TSafePointer<TTexture*>& target) {
  TRenderDevice* device = GetRenderDevice();
  TTexture* into = target.Get();
  if (!device || !into) return;
  TSprite sprite;
  sprite.SetTexture(TSafePointer<TTexture*>(this));
  sprite.SetSourceRect(left, top, right, bottom);
  // The sprite's middle, at the integer half sizes past (x, y), puts its corner at (x, y).
  sprite.position = {static_cast<float>((right - left) / 2 + x), static_cast<float>((bottom - top) / 2 + y), 0.0f};
  sprite.Rebuild();
  sprite.UpdateTransform();
  if (device->PushRenderTarget(into)) {
    sprite.Draw();
    device->EndRenderTarget();
  }
}
