// Switches between the map, a location and a cooking day in the started engine: the
// real frame loop draws them headless, the save store records what a closer settles.

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/engine_frame.h"
#include "engine/app/engine_main.h"
#include "engine/render/render_device.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "game/quest/build.h"
#include "game/quest/quest_closers.h"
#include "game/screens/map/game_map.h"
#include "game/screens/map/loc_switcher.h"
#include "platform/render/gpu_device.h"
#include "tests/quest/counting_quest.h"
#include "tests/support/game/game_start_fixture.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

namespace {

constexpr uint32_t kTeal = 0xFF29A19Cu, kTomato = 0xFFE4572Eu;

// Screens that fill whatever they are drawn into with one colour.
class TealMap : public CGameMap {
 public:
  void Draw() override { GetRenderDevice()->Clear(kTeal); }
};
class TomatoQuest : public CCountingQuest {
 public:
  using CCountingQuest::CCountingQuest;
  void Draw() override { GetRenderDevice()->Clear(kTomato); }
};

// The quest's save as text ("deleted" once the location was left).
std::string SavedQuestBytes(const std::string& key) {
  std::vector<uint8_t> bytes;
  if (!GetSettingsStore()->GetUserBinary(key, bytes)) return std::string();
  return std::string(bytes.begin(), bytes.end());
}

// The engine started windowed at 1024×768, so screen pixels are logical pixels, with
// the screens of the start-up closed to make way for the test's own.
class StartedEngine : public GameStart {
 protected:
  void SetUp() override {
    Start(1920, 1080);
    const std::vector<TWindow*> opened = TopLevelWindows();
    for (TWindow* window : opened) CloseWindow(window);
  }
  void TearDown() override {
    GameStart::TearDown();
    SetSwitchingFlag(false);
  }

  static uint32_t CentrePixel() {
    uint32_t pixel = 0;
    GpuReadPixels(512, 384, 1, 1, &pixel);
    return pixel | 0xFF000000u;
  }
  // Runs manager updates of a tenth of a second until no switch runs.
  static void RunSwitch() {
    for (int i = 0; i < 100 && GetSwitchingFlag(); ++i) GetWindowManager()->Update(0.1f);
    ASSERT_FALSE(GetSwitchingFlag());
  }
};

int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

}  // namespace

TEST_F(StartedEngine, LocationSwitchByPixelsMidwayAndAfter) {
  auto* map = new TealMap;
  auto* quest = new TomatoQuest;
  quest->SetName("harbour");
  OpenWindow(map);
  RunEngineFrame();
  ASSERT_EQ(CentrePixel(), kTeal);

  auto* window = new CLocSwitcher(map, quest);
  window->SetZoomRect(412, 334, 200, 100);
  TSafePointer<TWindow*> watch(window);
  EXPECT_EQ(map->GetParent(), nullptr);  // suspended: only its picture shows
  RunEngineFrame();
  EXPECT_EQ(CentrePixel(), kTeal);

  // Every frame of the switch: while "start" plays the map's picture zooms and darkens,
  // while "end" plays the location's picture brightens from black.
  bool sawHalfLit = false;
  for (int frame = 0; frame < 5000 && watch.IsSet() && GetSwitchingFlag(); ++frame) {
    RunEngineFrame();
    if (!GetSwitchingFlag()) break;
    const uint32_t pixel = CentrePixel();
    const bool inEnd = window->GetAnimator().GetCurrentAnimationName() == "end";
    const uint32_t colour = inEnd ? kTomato : kTeal;
    const float lit = static_cast<float>(Channel(pixel, 16)) / static_cast<float>(Channel(colour, 16));
    for (int shift : {16, 8, 0}) {
      EXPECT_NEAR(Channel(pixel, shift), lit * static_cast<float>(Channel(colour, shift)), 3.0f)
          << (inEnd ? "end" : "start") << " frame " << frame << " pixel " << std::hex << pixel;
    }
    if (inEnd && lit > 0.2f && lit < 0.8f) sawHalfLit = true;
  }
  EXPECT_TRUE(sawHalfLit);
  ASSERT_FALSE(GetSwitchingFlag());
  EXPECT_EQ(quest->EnterCount(), 1);

  RunEngineFrame();
  EXPECT_TRUE(watch.IsNull());
  EXPECT_EQ(CentrePixel(), kTomato);
  EXPECT_EQ(quest->GetParent(), GetWindowManager());
  EXPECT_EQ(map->GetParent(), nullptr);  // still suspended under the location
}

TEST_F(StartedEngine, QuestCloserMarksAndDeletesAPlainQuestButKeepsABuildMode) {
  struct Case {
    bool build;
  } cases[] = {{false}, {true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.build ? "build mode" : "plain quest");
    auto* map = new CGameMap;
    OpenWindow(map);
    SuspendWindow(map);
    CQuest* quest = c.build ? new CBuild : new CQuest;
    quest->SetName(c.build ? "bistro" : "harbour");
    OpenWindow(quest);
    TSafePointer<CQuest*> watch(quest);
    const std::string saveKey = quest->GetName() + "_save";
    new CQuestCloser<CGameMap>(quest, map);
    RunSwitch();

    EXPECT_EQ(map->EventReloadCount(), 1);
    EXPECT_TRUE(map->IsActive());
    EXPECT_EQ(map->GetParent(), GetWindowManager());
    EXPECT_EQ(watch.IsSet(), c.build);
    EXPECT_EQ(SavedQuestBytes(saveKey), c.build ? "" : "deleted");
    if (c.build) delete quest;  // handed back, as the build mode stays with its restaurant
    CloseWindow(map);
  }
}

// The player's file, not only the settings in memory, holds the marker once the switch
// back to the map has saved: a run that ends before the next save starts the location
// afresh too, rolled back to its backups or not.
TEST_F(StartedEngine, AQuestLeftForTheMapIsWrittenLeft) {
  TSettings* settings = GetSettingsStore();
  ASSERT_NE(settings, nullptr);
  StartGameProgress(*settings);
  auto* map = new CGameMap;
  OpenWindow(map);
  SuspendWindow(map);
  auto* quest = new CQuest;
  quest->SetName("harbour");
  OpenWindow(quest);
  map->SetCurrentLocationWindow(quest);
  new CQuestCloser<CGameMap>(quest, map);
  RunSwitch();

  TSettings written;  // what the next start reads from the data folder
  written.SetCurrentUser(settings->GetCurrentUser());
  for (const char* key : {"harbour_save", "harbour_save_backup"}) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(written.GetUserBinary(key, bytes)) << key;
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "deleted") << key;
  }
  EndGameProgress();
  CloseWindow(map);
}

TEST_F(StartedEngine, GameCloserSettlesTheDaysLocation) {
  auto* map = new CGameMap;
  OpenWindow(map);
  SuspendWindow(map);
  auto* quest = new CQuest;
  quest->SetName("harbour");
  OpenWindow(quest);
  SuspendWindow(quest);
  auto* game = new CGame;
  game->SetQuestWindow(quest);
  OpenWindow(game);
  TSafePointer<CQuest*> watch(quest);
  new CGameCloser<CGameMap>(game, map);
  RunSwitch();
  GetWindowManager()->Update(0.1f);  // the listed quest goes through the deferred deletion

  EXPECT_TRUE(watch.IsNull());
  EXPECT_EQ(SavedQuestBytes("harbour_save"), "deleted");
  EXPECT_EQ(map->EventReloadCount(), 1);
  EXPECT_TRUE(map->IsActive());
  delete game;
}

TEST_F(StartedEngine, BuyLocationSwitchTakesThePurchaseDialogAlong) {
  auto* map = new CGameMap;
  auto* quest = new CCountingQuest;
  quest->SetName("bistro");
  OpenWindow(map);
  auto* dialog = new TWindowFader("effects/window_menu.xml", "effects/fade.xml");
  SetExclusiveWindow(dialog);
  TSafePointer<TWindow*> watchDialog(dialog);

  auto* window = new CBuyLocSwitcher(map, quest);
  EXPECT_EQ(GetTopFader(), nullptr);  // closed once its picture was taken
  EXPECT_EQ(GetExclusiveWindow(), nullptr);
  EXPECT_EQ(window->GetAnimator().GetCurrentAnimationName(), "start");
  EXPECT_EQ(GetTopWindow(), window);
  EXPECT_EQ(map->GetParent(), nullptr);
  EXPECT_TRUE(GetSwitchingFlag());

  RunSwitch();
  GetWindowManager()->Update(0.1f);
  EXPECT_TRUE(watchDialog.IsNull());
  EXPECT_EQ(quest->EnterCount(), 1);
  EXPECT_EQ(GetTopWindow(), quest);
}
