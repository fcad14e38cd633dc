#pragma once
// Models drawn on the real (offscreen) device and checked by reading pixels back: a
// temporary working folder with an asset tree and the asset manager, pictures written
// as PNG, and a render texture to draw into.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_manager.h"
#include "engine/assets/image_file.h"
#include "engine/assets/texture.h"
#include "engine/render/render_device.h"
#include "platform/audio/audio.h"
#include "platform/render/gpu_texture.h"
#include "tests/support/audio_probe.h"
#include "tests/support/image_maker.h"
#include "tests/support/shared_device.h"
#include "tests/support/test_support.h"

namespace anim_test {

// A temporary working folder with "assets/" and the asset manager.
class AssetFolder {
 public:
  AssetFolder() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
    CreateAssetManager();
  }
  ~AssetFolder() {
    ShutdownAssetManager();
    std::filesystem::current_path(previous_);
  }
  AssetFolder(const AssetFolder&) = delete;
  AssetFolder& operator=(const AssetFolder&) = delete;

  const std::filesystem::path& Root() const { return dir_.path(); }
  void Write(const std::string& relative, const std::string& content) const { dir_.Write(relative, content); }
  // A PNG picture filled by pixel(x, y) returning 0xAARRGGBB.
  void Png(const std::string& relative, int width, int height, const std::function<uint32_t(int, int)>& pixel) const {
    const TImage image = testing_support::MakeImage(width, height, true, pixel);
    const std::filesystem::path path = dir_.path() / relative;
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(WritePngFile(path.string(), image));
  }

 private:
  testing_support::ManualMixing manualMixing_;  // no output device in tests
  testing_support::TempDir dir_;
  std::filesystem::path previous_;
};

// Drawn pixels (0xAARRGGBB, by rows) laid over an opaque background colour, as RGBA rows
// for a snapshot picture. The target holds premultiplied colour: colour + background × (1 − alpha).
inline TImage OverBackground(const std::vector<uint32_t>& pixels, int width, int height, uint32_t background) {
  TImage image;
  image.width = width;
  image.height = height;
  image.rgba.resize(pixels.size() * 4);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const uint32_t p = pixels[i];
    const int a = static_cast<int>(p >> 24);
    for (int c = 0; c < 3; ++c) {
      const int shift = 16 - 8 * c;
      const int value =
          static_cast<int>((p >> shift) & 0xFF) + static_cast<int>((background >> shift) & 0xFF) * (255 - a) / 255;
      image.rgba[i * 4 + c] = static_cast<uint8_t>(std::min(value, 255));
    }
    image.rgba[i * 4 + 3] = 0xFF;
  }
  return image;
}

class ReadbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = testing_support::SharedRenderDevice();
    if (!device_) GTEST_SKIP() << "no OpenGL device here";
    UpdateViewport(device_);
    assets_ = std::make_unique<AssetFolder>();
  }
  void TearDown() override { assets_.reset(); }

  AssetFolder& Assets() { return *assets_; }
  TRenderDevice& Device() { return *device_; }

  // Draws into a cleared render texture of the size; its pixels as 0xAARRGGBB, by rows.
  std::vector<uint32_t> DrawInto(int w, int h, const std::function<void()>& draw) {
    TSafePointer<TTexture*> target = GetAssetManager()->CreateTexture("readback", w, h, TTexture::kRenderTarget);
    EXPECT_TRUE(device_->PushRenderTexture(target->GetDeviceTexture(), w, h, target->GetKind()));
    draw();
    device_->EndRenderTarget();
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    EXPECT_TRUE(GpuReadTexture(target->GetDeviceTexture(), 0, 0, w, h, pixels.data()));
    return pixels;
  }

 private:
  TRenderDevice* device_ = nullptr;
  std::unique_ptr<AssetFolder> assets_;
};

}  // namespace anim_test
