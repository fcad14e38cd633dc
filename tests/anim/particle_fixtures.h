#pragma once
// Helpers for the particle tests: XML text parsed into the compact tree, a temporary
// asset folder with pictures, the one render device, and a fake clock.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/asset_manager.h"
#include "engine/render/render_device.h"
#include "engine/xml/xml_node.h"
#include "platform/audio/audio.h"
#include "platform/runtime/clock.h"
#include "tests/anim/xml_text.h"
#include "tests/engine/image_fixtures.h"
#include "tests/support/test_support.h"

namespace particle_test {

// XML text as the compact tree; First() is its first element.
class Xml {
 public:
  explicit Xml(const std::string& text) { anim_test::ParseXmlText(text, root_); }
  TXmlNode& First() {
    TXmlNode* child = nullptr;
    EXPECT_TRUE(root_.NextChild(&child));
    return *child;
  }

 private:
  TXmlNode root_;
};

// A wall clock the test moves by hand.
class FakeClock {
 public:
  explicit FakeClock(uint32_t start = 1000) : now_(start) {
    SetClockOverride([this] { return now_; });
  }
  ~FakeClock() { SetClockOverride({}); }
  void Advance(uint32_t ms) { now_ += ms; }

 private:
  uint32_t now_;
};

// The render device, made once for the whole program (null where there is no OpenGL).
inline TRenderDevice* SharedDevice() {
  TRenderDevice* device = GetRenderDevice();
  if (device) return device;
  device = new TRenderDevice;
  SetRenderDevice(device);
  if (!CreateDevice(device)) {
    device->Destroy();
    return nullptr;
  }
  UpdateViewport(device);
  return device;
}

// A temporary working folder with an "assets/" tree and an asset manager.
class AssetFolder {
 public:
  AssetFolder() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
    AudioSetManualMixing(true);
    CreateAssetManager();
  }
  ~AssetFolder() {
    ShutdownAssetManager();
    std::filesystem::current_path(previous_);
  }
  void Write(const std::string& relative, const std::string& content) const { dir_.Write("assets/" + relative, content); }
  // A PNG picture under "assets/" filled by pixel(x, y) returning 0xAARRGGBB.
  void Picture(const std::string& relative, int width, int height, const std::function<uint32_t(int, int)>& pixel) const {
    const TImage image = image_fixtures::MakeImage(width, height, true, pixel);
    std::filesystem::create_directories((dir_.path() / ("assets/" + relative)).parent_path());
    EXPECT_TRUE(WritePngFile((dir_.path() / ("assets/" + relative)).string(), image));
  }

 private:
  testing_support::TempDir dir_;
  std::filesystem::path previous_;
};

}  // namespace particle_test
