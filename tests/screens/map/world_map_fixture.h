#pragma once
// World maps built in a test: a city "brooklin" written into a temporary asset tree
// (a 64 × 32 atlas page: "joe" 16 × 16 whose right half is transparent, "uncle" 16 × 16
// opaque, "deco" 8 × 8), a settings store and a progress record of their own, and the
// window manager. Drawn on the real (offscreen) device, so markers have alpha masks.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/engine_main.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "game/quest/day_chooser.h"
#include "game/screens/map/game_map.h"
#include "game/screens/map/level_chooser.h"
#include "game/screens/map/map_location.h"
#include "tests/anim/readback_fixture.h"
#include "tests/support/test_support.h"
#include "ui/window_manager.h"

namespace map_test {

// A marker element of the map file.
inline std::string Marker(const std::string& kind, const std::string& id, const std::string& tex,
                          const std::string& extra = "active=\"true\"", const std::string& body = "") {
  return "<" + kind + " id=\"" + id + "\" tex=\"" + tex + "\" " + extra + ">" + body + "</" + kind + ">";
}

class WorldMapTest : public anim_test::ReadbackTest {
 protected:
  void SetUp() override {
    anim_test::ReadbackTest::SetUp();
    if (IsSkipped()) return;
    Assets().Png("assets/maps/brooklin/page0.png", 64, 32, [](int x, int y) -> uint32_t {
      if (y < 16 && x < 8) return 0xFFE4572E;
      if (y < 16 && x < 16) return 0x00000000;
      if (y < 16 && x < 32) return 0xFF29A19C;
      return 0xFFF3A712;
    });
    Assets().Write("assets/maps/brooklin/batch.xml", R"(<BATCH name="page0">
  <ITEM id="joe" left="0" top="0" right="16" bottom="16"/>
  <ITEM id="uncle" left="16" top="0" right="32" bottom="16"/>
  <ITEM id="deco" left="32" top="0" right="40" bottom="8"/>
</BATCH>)");
    Assets().Write("assets/maps/brooklin/layers.xml", R"(<LAYER tex="joe" x="100" y="200" w="16" h="16"/>
<LAYER tex="uncle" x="300" y="200" w="16" h="16"/>
<LAYER tex="deco" x="10" y="10" w="8" h="8"/>
<LAYER tex="joe" x="0" y="0" w="16" h="16"/>)");
    for (const char* file : {"effects/fade.xml", "effects/window.xml", "effects/window_menu.xml",
                             "effects/modal_text_map.xml", "effects/location.xml", "effects/quest_location.xml",
                             "effects/menu_confirm.xml", "effects/news.xml", "effects/cook_level.xml",
                             "effects/cook_level_minigame.xml", "effects/panel_money.xml", "effects/panel_move.xml",
                             "effects/play_button.xml", "effects/buy_rest.xml",
                             "effects/fade_firework.xml", "effects/popup_dialog.png", "images/level_tile.png"})
      Assets().Write(std::string("assets/") + file,
                     testing_support::ReadFile(testing_support::SourceDir() / "assets" / file));
    // Saves go into the test's own data folder, never the player's.
    dataDir_ = std::make_unique<testing_support::ScopedEnv>("KV_DATA_DIR", data_.path().c_str());
    previousSettings_ = ReplaceSettingsStore(&settings_);
    progress_ = StartGameProgress(settings_);
    InitWindows();
    // The program installs the restaurants' day chooser once at start-up.
    InstallLevelChooser();
  }
  void TearDown() override {
    if (!mapOpened_) delete map_;
    map_ = nullptr;
    if (GetWindowManager()) {
      ReplaceSettingsStore(nullptr);
      ShutdownWindows();
    }
    SetDayChooserFactory(nullptr);
    EndGameProgress();
    ReplaceSettingsStore(previousSettings_);
    dataDir_.reset();
    anim_test::ReadbackTest::TearDown();
  }

  // Writes map.xml (and map_timed.xml when given) with the body inside MAP.
  void WriteMap(const std::string& body, const std::string& timedBody = "") {
    Assets().Write("assets/maps/brooklin/map.xml", "<MAP>" + body + "</MAP>");
    if (!timedBody.empty()) Assets().Write("assets/maps/brooklin/map_timed.xml", "<MAP>" + timedBody + "</MAP>");
  }
  // A new map of that name built in every step; the number of steps in *steps.
  CGameMap& Build(const std::string& name = "brooklin", int defaultStage = 0, int* steps = nullptr) {
    delete map_;
    map_ = new CGameMap;
    map_->SetMap(name, defaultStage);
    const int announced = map_->LoadMapFile();
    int taken = 0;
    while (map_->LoadStage()) ++taken;
    EXPECT_EQ(taken, announced);
    if (steps) *steps = taken;
    return *map_;
  }
  // The map becomes a top-level window, owned by the window manager from then on.
  void OpenMapWindow() {
    OpenWindow(map_);
    mapOpened_ = true;
  }
  CBaseLocation* Find(const std::string& name) { return map_ ? map_->FindElement(name) : nullptr; }

  testing_support::TempDir data_;
  std::unique_ptr<testing_support::ScopedEnv> dataDir_;
  TSettings settings_;
  TSettings* previousSettings_ = nullptr;
  TGameProgress* progress_ = nullptr;
  CGameMap* map_ = nullptr;
  bool mapOpened_ = false;
};

}  // namespace map_test
