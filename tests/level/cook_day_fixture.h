#pragma once
// A cooking day on the repository's content: the real device, the assets, the strings
// and the window manager, and a screen with Joe's level loaded for a fake host.

#include <filesystem>
#include <memory>

#include "engine/app/application.h"
#include "engine/strings/string_table.h"
#include "engine/text/font_manager.h"
#include "game/level/day_makers.h"
#include "game/level/game.h"
#include "tests/anim/readback_fixture.h"
#include "tests/level/fake_day_host.h"
#include "ui/window_manager.h"

namespace level_test {

class CookDay : public anim_test::ReadbackTest {
 protected:
  void SetUp() override {
    ReadbackTest::SetUp();
    if (IsSkipped()) return;
    LinkAssets();
    CreateFontManager();
    g_fontManager->LoadFonts("assets/fonts");
    auto table = std::make_unique<TStringTable>();
    table->LoadStringsFrom((testing_support::SourceDir() / "assets" / "strings.xml").string());
    app_.SetStringTable(std::move(table));
    SetApplication(&app_);
    InitWindows();
    host_.tile.id = "joe_day1";  // the id the map gives Joe's first day
    host_.tile.caption = "Day 1";
    game_ = std::make_unique<CGame>();
    game_->LoadLevel("joe", &host_);
  }
  void TearDown() override {
    game_.reset();
    InstallDayMakers(TDayMakers());
    ShutdownWindows();
    SetApplication(nullptr);
    DestroyFontManager();
    ReadbackTest::TearDown();
  }
  // The repository's assets as the working folder's "assets".
  virtual void LinkAssets() {
    std::filesystem::create_directory_symlink(testing_support::SourceDir() / "assets", Assets().Root() / "assets");
  }
  // Runs the screen for seconds in steps of dt.
  void Run(float seconds, float dt = 0.02f) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt) game_->Update(dt);
  }

  TApplication app_;
  FakeDayHost host_;
  std::unique_ptr<CGame> game_;
};

}  // namespace level_test
