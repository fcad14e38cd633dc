#pragma once
// A small asset tree in a temporary folder that becomes the working folder, with the
// asset manager made for the test and shut down after it.

#include <filesystem>
#include <string>

#include "engine/assets/asset_manager.h"
#include "platform/audio/audio.h"
#include "tests/engine/image_fixtures.h"
#include "tests/support/test_support.h"

namespace asset_fixture {

class AssetTree {
 public:
  AssetTree() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
    AudioSetManualMixing(true);  // no output device in tests
    CreateAssetManager();
  }
  ~AssetTree() {
    ShutdownAssetManager();
    std::filesystem::current_path(previous_);
  }
  AssetTree(const AssetTree&) = delete;
  AssetTree& operator=(const AssetTree&) = delete;

  void Write(const std::string& relative, const std::string& content) const { dir_.Write(relative, content); }
  // An opaque or translucent picture of the size, in PNG or JPEG.
  void Png(const std::string& relative, int width, int height, uint32_t argb = 0xFFE4572Eu) const {
    Write(relative, image_fixtures::PngBytes(
                        image_fixtures::MakeImage(width, height, true, [&](int, int) { return argb; })));
  }
  void Jpeg(const std::string& relative, int width, int height) const {
    Write(relative, image_fixtures::JpegBytes(
                        image_fixtures::MakeImage(width, height, false, [](int, int) { return 0xFF29A19Cu; })));
  }
  TAssetManager& Manager() const { return *GetAssetManager(); }

 private:
  testing_support::TempDir dir_;
  std::filesystem::path previous_;
};

}  // namespace asset_fixture
