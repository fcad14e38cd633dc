#pragma once
// A small asset tree in a temporary folder that becomes the working folder, with the
// asset manager made for the test and shut down after it.

#include <filesystem>
#include <string>

#include "engine/assets/asset_manager.h"
#include "platform/audio/audio.h"
#include "tests/engine/image_fixtures.h"
#include "tests/support/audio_probe.h"
#include "tests/support/test_support.h"

namespace asset_fixture {

// An atlas for "locs/": pages "page.png" and "second.png", and one that is missing.
inline constexpr char kLocsAtlas[] =
    "<BATCH name=\"page\">\n"
    "  <ITEM id=\"knob\" left=\"512\" top=\"0\" right=\"1024\" bottom=\"1024\"/>\n"
    "  <ITEM id=\"strip\" left=\"0\" top=\"900\" right=\"1024\" bottom=\"1024\"/>\n"
    "  <ITEM id=\"knob\" left=\"1\" top=\"2\" right=\"3\" bottom=\"4\"/>\n"
    "  <ITEM id=\"bare\" right=\"8.9\" bottom=\"6\"/>\n"
    "  <ITEM left=\"5\" top=\"5\" right=\"9\" bottom=\"9\"/>\n"
    "  <ITEM id=\"flat\" left=\"40\" top=\"40\" right=\"40\" bottom=\"60\"/>\n"
    "  <OTHER id=\"ignored\"/>\n"
    "</BATCH>\n"
    "<BATCH name=\"second.png\">\n"
    "  <ITEM id=\"leaf\" left=\"10\" top=\"20\" right=\"60\" bottom=\"40\"/>\n"
    "</BATCH>\n"
    "<BATCH name=\"missing_page\">\n"
    "  <ITEM id=\"orphan\" left=\"0\" top=\"0\" right=\"4\" bottom=\"4\"/>\n"
    "</BATCH>\n";

class AssetTree {
 public:
  AssetTree() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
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
  testing_support::ManualMixing manualMixing_;  // no output device in tests
  testing_support::TempDir dir_;
  std::filesystem::path previous_;
};

}  // namespace asset_fixture
