#pragma once
// Read-back tests with the game's own fonts: the repository's "assets/fonts" linked into
// the temporary asset tree and loaded into the font registry.

#include <filesystem>
#include <string>

#include "engine/text/font_manager.h"
#include "tests/anim/readback_fixture.h"

namespace anim_test {

class FontReadbackTest : public ReadbackTest {
 protected:
  void SetUp() override {
    ReadbackTest::SetUp();
    if (IsSkipped()) return;
    LinkAssets("fonts");
    CreateFontManager();
    g_fontManager->LoadFonts("assets/fonts");
  }
  void TearDown() override {
    DestroyFontManager();
    ReadbackTest::TearDown();
  }

  // Makes a folder of the repository's assets (read only) part of the temporary tree.
  void LinkAssets(const std::string& folder) {
    std::filesystem::create_directories(Assets().Root() / "assets");
    std::filesystem::create_directory_symlink(testing_support::SourceDir() / "assets" / folder,
                                              Assets().Root() / "assets" / folder);
  }
};

}  // namespace anim_test
