// The loaders and the location chooser in the started engine: the menu loader's steps
// and hand-over (with and without an active quest), the chooser's buttons, clicks,
// hovers and money, the journey to another city, the final loader out of a quest, the
// film loader, and the way from the map back to the main menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "anim/core/anim_function.h"
#include "anim/core/animator.h"
#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/app/engine_frame.h"
#include "engine/app/window_layer.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "engine/sound/music_player.h"
#include "game/quest/quest.h"
#include "game/screens/dialogs/pause_menus.h"
#include "game/screens/films/movie.h"
#include "game/screens/loaders/cross_loader.h"
#include "game/screens/loaders/loader.h"
#include "game/screens/loaders/map_access.h"
#include "game/screens/loaders/movie_loader.h"
#include "game/screens/map/game_map.h"
#include "game/screens/map/loader_map_access.h"
#include "game/screens/map/loc_stats.h"
#include "game/screens/map/location_panel.h"
#include "game/screens/map/map_hook.h"
#include "game/screens/map/map_location.h"
#include "game/screens/menus/main_menu.h"
#include "platform/render/gpu_device.h"
#include "platform/runtime/frame_step.h"
#include "tests/play/text_fit.h"
#include "tests/screens/map/world_map_fixture.h"
#include "tests/support/game/asset_mirror.h"
#include "tests/support/game/game_start_fixture.h"
#include "tests/ui/screen_snapshot.h"
#include "ui/window_manager.h"

namespace {

namespace fs = std::filesystem;

// The engine started in a working folder whose "assets/" mirrors the shipped one; the
// folders "maps" and "locs" are real folders there, so a test can add a city or lay the
// chooser out its own way.
class Loaders : public GameStart {
 protected:
  void TearDown() override {
    if (!started_) return;
    started_ = false;
    GameStart::TearDown();
    SetSwitchingFlag(false);
    fs::current_path(previous_);
    fs::remove_all(tree_.path() / "assets");
  }

  void StartIn() {
    testing_support::MirrorShippedAssets(tree_.path() / "assets", {}, {"maps", "locs"});
    previous_ = fs::current_path();
    fs::current_path(tree_.path());
    started_ = true;
  }
  // Started in the mirrored tree on Brooklin's map, with the journey screen just opened
  // over it; with `islandOpen` the island city exists and its journey is allowed.
  CCrossLoader* OpenTheJourney(bool islandOpen = false) {
    StartIn();
    if (islandOpen) WriteIslandCity();
    Launch();
    if (islandOpen) Store().SetUserString("maldives_map_visted", "true");
    return new CCrossLoader(OpenWorldMap("brooklin", 0));
  }

  void Launch() {
    Start(1920, 1080);
    for (TWindow* window : std::vector<TWindow*>(TopLevelWindows())) CloseWindow(window);
    WindowLayerUpdate(0.0f);
    Store().AddUser("Ada");
    Store().SetCurrentUser("Ada");
    Store().SetString("kestrivon_visited", "true", "default");
    Store().SetString("Ada_game_mode", "relax", "default");
    StartGameProgress(Store());
  }
  void Write(const std::string& path, const std::string& text) const {
    const fs::path file = tree_.path() / "assets" / path;
    fs::create_directories(file.parent_path());
    if (fs::is_symlink(file)) fs::remove(file);
    std::ofstream(file) << text;
  }
  // A small city "maldives" drawn with the first city's atlas: the content and three
  // restaurants, four build steps; its script answers the hook "Grand".
  void WriteIslandCity() const {
    const fs::path folder = tree_.path() / "assets/maps/maldives";
    fs::create_directories(folder);
    const fs::path brooklin = testing_support::SourceDir() / "assets/maps/brooklin";
    for (const char* file : {"batch.xml", "layers.xml", "page0.png"})
      fs::create_symlink(brooklin / file, folder / file);
    Write("maps/maldives/map.xml", R"(<MAP>
  <SCRIPT>function Grand() SetStr("grand_heard", "yes") end</SCRIPT>
  <LOCATION id="tropic_bar" tex="joe" active="true" stage="0"/>
  <LOCATION id="maldives" tex="joe" active="true" stage="0"/>
  <LOCATION id="grand_rest" tex="joe" active="true" stage="0"/>
</MAP>)");
  }
  // Window updates of 50 ms until the window has gone; a hang guard of 100 s of game
  // time.
  static void RunWhileAlive(const TSafePointer<TWindow*>& window, const std::function<void()>& each = {}) {
    for (int i = 0; i < 2000 && window.IsSet(); ++i) {
      WindowLayerUpdate(0.05f);
      if (each && window.IsSet()) each();
    }
  }
  template <class Done>
  static void UpdateUntil(Done done) {
    for (int i = 0; i < 2000 && !done(); ++i) WindowLayerUpdate(0.05f);
  }
  // The main menu's loader started on `map` over a new main menu; null when none opened.
  static CLoader* OpenMenuLoader(const char* map) {
    auto* menu = new TMainMenu;
    OpenWindow(menu);
    StartMenuLoader(menu, map);
    return CastByTag<CLoader>(menu->FindChild("loader"));
  }
  static TSettings& Store() { return *GetSettingsStore(); }
  static CGameMap* TopMap() { return CastByTag<CGameMap>(GetTopWindow()); }

  testing_support::TempDir tree_;
  fs::path previous_;
  bool started_ = false;
};

TEST(ActiveQuestChoice, AnEmptyTextKeepsThePlayersQuestAndAnyOtherForcesIt) {
  struct TCase {
    const char* localized;
    const char* saved;
    const char* chosen;
  };
  const TCase cases[] = {
      {"active_quest", "uncle", "active_quest"},  // no such id: the id itself, no location
      {"", "uncle", "uncle"},
      {"", "", ""},
      {"cellar", "uncle", "cellar"},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.localized);
    EXPECT_EQ(ChooseActiveQuest(test.localized, test.saved), test.chosen);
  }
}

TEST_F(Loaders, TheMenuLoaderBuildsTheMapStepByStepAndHandsItOver) {
  StartIn();
  WriteIslandCity();
  Launch();
  EXPECT_EQ(Localize("active_quest"), "");  // shipped empty: the player's quest counts
  CLoader* loader = OpenMenuLoader("maldives");
  ASSERT_NE(loader, nullptr);
  TSafePointer<TWindow*> alive = loader;
  std::vector<float> degrees;
  int total = 0;
  int lastDone = 0;
  RunWhileAlive(alive, [&] {
    if (loader->StepsDone() == lastDone) return;
    lastDone = loader->StepsDone();
    total = loader->TotalSteps();
    degrees.push_back(loader->GetAnimator().GetHandleFloat("loading.degree"));
  });
  ASSERT_EQ(total, 4);
  ASSERT_GE(degrees.size(), static_cast<size_t>(total));
  for (int step = 1; step <= total; ++step)
    EXPECT_FLOAT_EQ(degrees[step - 1], static_cast<float>(step) / static_cast<float>(total)) << step;
  EXPECT_FLOAT_EQ(degrees.back(), 1.0f);

  CGameMap* map = TopMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->GetMapName(), "maldives");
  EXPECT_TRUE(map->IsActive());
  ASSERT_NE(CurrentLocationPanel, nullptr);
  EXPECT_EQ(CurrentLocationPanel->GetParent(), map);
  EXPECT_EQ(Store().GetUserString("active_map", ""), "maldives");
  EXPECT_FALSE(GetSwitchingFlag());
  for (TWindow* window : TopLevelWindows()) EXPECT_EQ(CastByTag<TMainMenu>(window), nullptr);
}

// The menu loader through the frame loop on the shipped city: while it builds the map,
// every frame shows the loader's picture behind the progress bar, not a bar on black;
// and from its first frame to its last the bar is never more opaque than the picture
// (neither comes in first nor stays behind when the picture leaves).
TEST_F(Loaders, TheMenuLoadersPictureStaysDrawnForTheWholeLoad) {
  StartIn();
  Launch();
  CLoader* loader = OpenMenuLoader("brooklin");
  ASSERT_NE(loader, nullptr);
  TSafePointer<TWindow*> alive = loader;
  SetFixedFrameStepMs(20);
  std::vector<uint32_t> screen(1024 * 768);
  int loadingFrames = 0;
  std::string dark;
  std::map<std::string, int> bareBar;  // frames a bar outshone the picture, by animation
  auto trans = [loader](const char* handle) {
    const CFloatHandle* value = AsFloatHandle(loader->GetAnimator().GetHandle(handle));
    return value ? value->GetValue() : -1.0f;
  };
  for (int frame = 0; frame < 2000 && alive.IsSet(); ++frame) {
    RunEngineFrame();
    if (!alive.IsSet()) continue;
    for (const char* bar : {"track.trans", "loading.trans"}) {
      if (trans(bar) > trans("all.trans") + 0.01f)
        ++bareBar["\n  \"" + loader->GetAnimator().GetCurrentAnimationName() + "\", " + bar];
    }
    if (loader->GetState() != 2) continue;
    ++loadingFrames;
    // Above the progress bar, the share of the screen drawn black.
    GpuReadPixels(0, 0, 1024, 768, screen.data());
    int black = 0, all = 0;
    for (int y = 0; y < 620; y += 4)
      for (int x = 0; x < 1024; x += 4, ++all) black += (screen[y * 1024 + x] & 0xF0F0F0u) == 0 ? 1 : 0;
    if (black * 4 > all)
      dark += "\n  step " + std::to_string(loader->StepsDone()) + " of " + std::to_string(loader->TotalSteps()) + ": " +
              std::to_string(black * 100 / all) + " % black";
  }
  SetFixedFrameStepMs(-1);
  EXPECT_GT(loadingFrames, 1) << "the load took no frames to watch";
  EXPECT_TRUE(dark.empty()) << "the loader's picture is gone while it loads:" << dark;
  std::string outshone;
  for (const auto& [where, frames] : bareBar) outshone += where + ": " + std::to_string(frames) + " frames";
  EXPECT_TRUE(outshone.empty()) << "the bar is drawn more opaque than the picture under it:" << outshone;
}

TEST_F(Loaders, AnActiveQuestIsEnteredAfterTheMapAndOneNotOnTheMapIsCleared) {
  struct TCase {
    const char* saved;
    const char* entered;  // the quest window on top, or empty for the map
  };
  for (const TCase& test : {TCase{"uncle", "uncle"}, TCase{"nowhere", ""}}) {
    SCOPED_TRACE(test.saved);
    StartIn();
    Launch();
    Store().SetUserString("active_quest", test.saved);
    CLoader* loader = OpenMenuLoader("brooklin");
    ASSERT_NE(loader, nullptr);
    TSafePointer<TWindow*> alive = loader;
    int total = 0;
    int mapSteps = 0;
    RunWhileAlive(alive, [&] {
      if (total == 0 && loader->TotalSteps() > 0) {
        total = loader->TotalSteps();
        CGameMap probe;
        probe.SetMap("brooklin", 0);
        mapSteps = probe.LoadMapFile();
      }
    });
    EXPECT_EQ(Store().GetUserString("active_quest", ""), test.entered);
    if (*test.entered) {
      EXPECT_EQ(total, mapSteps + 1);
      auto* quest = CastByTag<CQuest>(GetTopWindow());
      ASSERT_NE(quest, nullptr);
      EXPECT_EQ(quest->GetName(), test.entered);
    } else {
      ASSERT_NE(TopMap(), nullptr);
      EXPECT_TRUE(TopMap()->IsActive());
    }
    TearDown();
  }
}

TEST_F(Loaders, TheChooserShowsOwnedRestaurantsEntersThisCityAndTravelsToAnother) {
  StartIn();
  Write("locs/layers.xml", R"(<LAYER tex="joe" x="10.7" y="20"/>
<LAYER tex="nowhere" x="100" y="20"/>
<LAYER tex="boncafe" x="200" y="20"/>)");
  testing_support::LogCapture log;
  Launch();
  TGameProgress* progress = GetGameProgress();
  progress->SetRestaurantState("joe", 1);
  progress->SetRestaurantState("boncafe", 1);
  Store().SetUserString("brooklin_map_visted", "true");
  Store().SetUserString("brooklin_price_set", "true");
  CGameMap* map = OpenWorldMap("brooklin", 0);
  auto* chooser = new CLocationPanel;
  map->AddChild(chooser);
  chooser->UpdateRect();

  ASSERT_EQ(chooser->LocationButtons().size(), 2u);
  EXPECT_TRUE(log.Contains("\"nowhere\" is no restaurant"));
  const TLocationButton& joe = *chooser->LocationButtons()[0];
  EXPECT_EQ(joe.x, 257);
  EXPECT_EQ(joe.y, 36);
  EXPECT_EQ(joe.GetMap(), "brooklin");
  EXPECT_EQ(chooser->LocationButtons()[1]->GetMap(), "paris");

  // The statistics card stands above the panel, centred on the button.
  chooser->OnMouseMove(TPoint(joe.x + 5, joe.y + 5));
  auto* card = CastByTag<CLocStats>(map->FindChild("stats"));
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->GetRect().bottom, 662);
  EXPECT_EQ((card->GetRect().left + card->GetRect().right) / 2, joe.x + joe.width / 2);

  // The money is written when it changes only.
  const int rewrites = chooser->MoneyRewriteCount();
  progress->mMoney = 120.0f;
  chooser->Update(0.0f);
  chooser->Update(0.0f);
  EXPECT_EQ(chooser->MoneyRewriteCount(), rewrites + 1);

  // The left edge misses; inside, the restaurant of this city is entered.
  chooser->OnMouseDown(TPoint(joe.x, joe.y + 10));
  EXPECT_FALSE(GetSwitchingFlag());
  chooser->OnMouseDown(TPoint(joe.x + 10, joe.y + 10));
  EXPECT_TRUE(GetSwitchingFlag());
  UpdateUntil([] { return !GetSwitchingFlag(); });
  ASSERT_NE(CastByTag<CQuest>(GetTopWindow()), nullptr);
}

// A button's corner at the int limit overflowed the sum with the panel's corner.
TEST_F(Loaders, AChooserButtonFarOutsideThePanelIsHeldToThePixelRange) {
  StartIn();
  Write("locs/layers.xml", R"(<LAYER tex="joe" x="2147483647" y="-2147483648"/>)");
  testing_support::LogCapture log;
  Launch();
  GetGameProgress()->SetRestaurantState("joe", 1);
  CLocationPanel chooser;
  ASSERT_EQ(chooser.LocationButtons().size(), 1u);
  EXPECT_EQ(chooser.LocationButtons()[0]->x, chooser.Area().left + 65536);
  EXPECT_EQ(chooser.LocationButtons()[0]->y, chooser.Area().top - 65536);
  EXPECT_TRUE(log.Contains("locs/layers.xml: LAYER joe x=2147483647 is outside -65536..65536"));
  chooser.OnMouseMove(TPoint(300, 50));
  chooser.OnMouseDown(TPoint(300, 50));
}

TEST_F(Loaders, OnlyTheFilesOwnLayerElementsGiveChooserButtons) {
  StartIn();
  Write("locs/layers.xml", R"(<LAYER tex="joe" x="10" y="20"/><LAYERS><LAYER tex="western" x="100" y="20"/></LAYERS>)");
  Launch();
  CLocationPanel chooser;
  ASSERT_EQ(chooser.LocationButtons().size(), 1u);
  EXPECT_EQ(chooser.LocationButtons()[0]->GetName(), "joe");
}

TEST_F(Loaders, WithoutTheChoosersAtlasNoRestaurantGetsAButton) {
  StartIn();
  fs::remove_all(tree_.path() / "assets/locs");
  testing_support::LogCapture log;
  Launch();
  GetGameProgress()->SetRestaurantState("joe", 1);
  CLocationPanel chooser;
  EXPECT_TRUE(chooser.LocationButtons().empty());
  EXPECT_TRUE(log.Contains("the atlas \"locs/\" is not loaded"));
  chooser.OnMouseDown(TPoint(300, 50));  // nothing to hit, nothing breaks
  chooser.Draw();
}

TEST_F(Loaders, ARestaurantOfAnotherCityStartsTheJourneyAndClicksWaitMeanwhile) {
  StartIn();
  Write("maps/paris/map.xml", "<MAP/>");
  Launch();
  GetGameProgress()->SetRestaurantState("joe", 1);
  GetGameProgress()->SetRestaurantState("boncafe", 1);
  CGameMap* map = OpenWorldMap("brooklin", 0);
  auto* chooser = new CLocationPanel;
  map->AddChild(chooser);
  TLocationButton* joe = nullptr;
  TLocationButton* boncafe = nullptr;
  for (auto& button : chooser->LocationButtons()) {
    if (button->GetName() == "joe") joe = button.get();
    if (button->GetName() == "boncafe") boncafe = button.get();
  }
  ASSERT_NE(joe, nullptr);
  ASSERT_NE(boncafe, nullptr);

  chooser->OnMouseDown(TPoint(boncafe->x + 10, boncafe->y + 10));
  auto* journey = CastByTag<CCrossLoader>(map->FindChild("loader"));
  ASSERT_NE(journey, nullptr);
  EXPECT_TRUE(journey->IsDestinationChosen());
  auto* paris = CastByTag<CGameMap>(journey->Map());
  ASSERT_NE(paris, nullptr);
  EXPECT_EQ(paris->GetMapName(), "paris");
  EXPECT_EQ(CurrentGameMap, map);  // until the new city is revealed

  chooser->OnMouseDown(TPoint(joe->x + 10, joe->y + 10));  // swallowed
  EXPECT_FALSE(GetSwitchingFlag());
  map->LoadMap("maldives");  // a second journey is refused
  ASSERT_EQ(journey->Map(), paris);
  EXPECT_EQ(paris->GetMapName(), "paris");
}

TEST_F(Loaders, TheJourneyFliesInFourStepsAndOpensTheNewCity) {
  StartIn();
  WriteIslandCity();
  Launch();
  Store().SetUserString("maldives_map_visted", "true");  // the first city allows the island then
  CGameMap* map = OpenWorldMap("brooklin", 0);
  map->AddChild(new CLocationPanel);
  auto* journey = new CCrossLoader(map);
  TSafePointer<TWindow*> alive = journey;
  for (auto& button : journey->CityButtons()) {
    SCOPED_TRACE(button->GetName());
    EXPECT_EQ(button->IsDisabled(), button->GetName() == "paris");  // Joe's days are not all won
  }
  journey->OnButton("maldives");
  EXPECT_EQ(Store().GetUserString("fly_done", ""), "true");

  std::vector<float> advances;
  int lastDone = 0;
  RunWhileAlive(alive, [&] {
    if (journey->StepsDone() == lastDone) return;
    lastDone = journey->StepsDone();
    advances.push_back(journey->LastAdvance());
  });
  ASSERT_GE(advances.size(), 4u);
  const float expected[] = {2.5f, 5.0f, 7.5f, 10.0f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(advances[i], expected[i], 1e-4f) << i;

  CGameMap* island = TopMap();
  ASSERT_NE(island, nullptr);
  EXPECT_EQ(island->GetMapName(), "maldives");
  EXPECT_EQ(CurrentGameMap, island);
  EXPECT_EQ(Store().GetUserString("active_map", ""), "maldives");
  ASSERT_NE(CurrentLocationPanel, nullptr);
  EXPECT_EQ(CurrentLocationPanel->GetParent(), island);
  EXPECT_FALSE(GetSwitchingFlag());
}

// The journey screen carries its words: the caption's frame shows the localised caption as
// soon as the screen opens (the player chooses a city under it), every city label's
// picture, in each of its looks, names its city, and every label lies on the paper of the
// folded map ("karta": its largest upright box, between the folds' highest bottom and
// lowest top corners).
TEST_F(Loaders, TheJourneyScreenShowsItsCaptionAndNamesEveryCityOnTheMap) {
  auto* journey = OpenTheJourney();
  TSafePointer<TWindow*> alive = journey;
  WindowLayerUpdate(0.05f);
  CAnimator& screen = journey->GetAnimator();
  EXPECT_GT(screen.GetHandleFloat("banner.trans"), 0.0f);  // the caption's frame
  EXPECT_GT(screen.GetHandleFloat("loading_text.trans"), 0.0f);
  auto* caption = dynamic_cast<CText*>(screen.GetModel("loading_text"));
  ASSERT_NE(caption, nullptr);
  EXPECT_FALSE(caption->GetText().empty());
  EXPECT_NE(caption->GetText(), "loading_caption");

  const struct {
    const char* button;
    const char* picture;
    const char* name;
  } kCities[] = {
      {"brooklin", "brooklyn", "Velloran"}, {"paris", "paris", "Paris"}, {"maldives", "maldives", "Maldives"}};
  const float kPaperLeft = 162, kPaperTop = 120, kPaperRight = 862, kPaperBottom = 560;
  const std::regex size(R"re(<svg[^>]* width="(\d+)" height="(\d+)")re");
  for (const auto& city : kCities) {
    SCOPED_TRACE(city.button);
    int width = 0, height = 0;
    for (const char* look : {"", "_move", "_down", "_gray"}) {
      const fs::path file =
          testing_support::SourceDir() / "content/dialogs/loader" / (std::string(city.picture) + look + ".svg");
      std::ifstream in(file);
      const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_NE(svg.find(std::string(">") + city.name + "</text>"), std::string::npos) << file;
      std::smatch match;
      ASSERT_TRUE(std::regex_search(svg, match, size)) << file;
      width = std::stoi(match[1]);
      height = std::stoi(match[2]);
    }
    const TVec2 at = screen.GetHandleVector(std::string(city.button) + ".pos");
    EXPECT_GE(at.x - width / 2.0f, kPaperLeft);
    EXPECT_LE(at.x + width / 2.0f, kPaperRight);
    EXPECT_GE(at.y - height / 2.0f, kPaperTop);
    EXPECT_LE(at.y + height / 2.0f, kPaperBottom);
  }
  journey->OnButton("close");
  RunWhileAlive(alive);
}

// The journey screen drawn as it opens, before a city is chosen: the caption's banner
// stands clear of the paper, whose top outline shows along its whole length; and each
// route's flight starts on its source's label and ends on its destination's, so no route
// ends at an unnamed dot.
TEST_F(Loaders, TheJourneyScreensBannerClearsThePaperAndEveryRouteEndsOnANamedCity) {
  auto* journey = OpenTheJourney();
  TSafePointer<TWindow*> alive = journey;
  WindowLayerUpdate(0.05f);
  RunEngineFrame();
  const std::vector<uint32_t> screen = ui_test::ReadBackScreen("journey_open");
  CAnimator& animator = journey->GetAnimator();
  struct TBox {
    float left, top, right, bottom;
    bool Holds(float x, float y, float margin = 0) const {
      return x >= left - margin && x <= right + margin && y >= top - margin && y <= bottom + margin;
    }
  };
  const auto boxOf = [&](const std::string& model) {
    const TVec2 at = animator.GetHandleVector(model + ".pos");
    const auto* sprite = CastByTag<CSpriteAnimModel>(animator.GetModel(model));
    const float w = sprite ? float(sprite->GetWidth()) : 0.0f, h = sprite ? float(sprite->GetHeight()) : 0.0f;
    return TBox{at.x - w / 2, at.y - h / 2, at.x + w / 2, at.y + h / 2};
  };
  constexpr uint32_t kChocolate = 0xFF5B3A29;
  // The paper's top outline, corner to corner as drawn in the screen's picture.
  const TPoint top[] = {{162, 120}, {362, 90}, {562, 120}, {862, 90}};
  int covered = 0;
  for (size_t side = 0; side + 1 < std::size(top); ++side)
    for (int x = top[side].x + 4; x <= top[side + 1].x - 4; x += 2) {
      const float f = float(x - top[side].x) / float(top[side + 1].x - top[side].x);
      const int y = int(std::lround(top[side].y + f * float(top[side + 1].y - top[side].y)));
      bool outline = false;
      for (int dy = -2; dy <= 2 && !outline; ++dy)
        outline = ui_test::NearColour(ui_test::ScreenPixel(screen, x, y + dy), kChocolate);
      covered += outline ? 0 : 1;
    }
  EXPECT_EQ(covered, 0) << "the paper's top outline is covered at " << covered << " places (every 2 px)";
  // The banner, the bar under it, the cities and the close button keep clear of the
  // screen's edges: a plate against the top edge reads as cut off by it.
  constexpr float kScreenMargin = 8.0f;
  for (const char* model : {"banner", "load_kontur", "track", "brooklin", "paris", "maldives", "close"}) {
    const TBox box = boxOf(model);
    EXPECT_TRUE(box.left >= kScreenMargin && box.top >= kScreenMargin && box.right <= 1024 - kScreenMargin &&
                box.bottom <= 768 - kScreenMargin)
        << model << " drawn at (" << box.left << ", " << box.top << ")-(" << box.right << ", " << box.bottom
        << ") comes within " << kScreenMargin << " pixels of the screen's edge";
  }
  for (const char* to : {"paris", "maldives"}) {
    SCOPED_TRACE(std::string("brooklin to ") + to);
    CAnimator::CAnim* route = animator.GetAnimation(std::string("brooklin_") + to);
    ASSERT_NE(route, nullptr);
    auto* flight = CastByTag<CAnimFunction2D>(route->GetFunction("pos"));
    ASSERT_NE(flight, nullptr);
    const TVec2 from = flight->spline.GetValue(0.0f), there = flight->spline.GetValue(10.0f);
    EXPECT_TRUE(boxOf("brooklin").Holds(from.x, from.y)) << "the flight starts at " << from.x << "," << from.y;
    EXPECT_TRUE(boxOf(to).Holds(there.x, there.y)) << "the flight ends at " << there.x << "," << there.y;
  }
  journey->OnButton("close");
  RunWhileAlive(alive);
}

// Every picture the journey screen shows as it opens stands for something: no box is
// drawn empty or half empty (every picture but the paper and the routes shows ink in the
// upper and in the lower half of its inside), nothing is drawn on the paper but the city
// labels and the routes (a shape there would name no city), and the route to every city
// the player can fly to is drawn before the choice. The island is open here, Paris is not.
TEST_F(Loaders, EveryPictureTheJourneyScreenShowsStandsForSomething) {
  auto* journey = OpenTheJourney(true);
  TSafePointer<TWindow*> alive = journey;
  WindowLayerUpdate(0.05f);
  RunEngineFrame();
  const std::vector<uint32_t> screen = ui_test::ReadBackScreen("journey_open_island");
  CAnimator& animator = journey->GetAnimator();
  const auto channelGap = [](uint32_t a, uint32_t b) {
    int gap = 0;
    for (int shift : {0, 8, 16}) gap = std::max(gap, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return gap;
  };
  const auto shown = [&](const std::string& model) { return animator.GetHandleFloat(model + ".trans") > 0.01f; };
  const char* kCities[] = {"brooklin", "paris", "maldives"};
  std::vector<std::string> routes;
  for (const char* from : kCities)
    for (const char* to : kCities)
      if (std::string(from) != to && animator.GetModel(std::string(from) + "_" + to))
        routes.push_back(std::string(from) + "_" + to);
  const auto isRoute = [&](const std::string& name) {
    return std::find(routes.begin(), routes.end(), name) != routes.end();
  };

  // No empty box: ink against the picture's own most common colour in both halves.
  for (CHandle* model : animator.Models()) {
    const std::string name = model->GetName();
    const auto* sprite = CastByTag<CSpriteAnimModel>(model);
    if (!sprite || !sprite->GetSprite() || !sprite->GetSprite()->GetTexture().IsSet() || !shown(name)) continue;
    if (name == "karta" || name == "all" || isRoute(name)) continue;
    SCOPED_TRACE(name);
    const text_fit::TBox box = text_fit::DrawnBounds(model);
    const int left = int(box.left) + 6, right = int(box.right) - 6, top = int(box.top) + 6,
              bottom = int(box.bottom) - 6, middle = (top + bottom) / 2;
    if (left >= right || top >= bottom) continue;  // drawn as nothing (an empty progress fill)
    std::map<uint32_t, int> colours;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) ++colours[ui_test::ScreenPixel(screen, x, y)];
    const uint32_t ground =
        std::max_element(colours.begin(), colours.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    for (const auto& [from, to, half] : {std::tuple{top, middle, "upper"}, std::tuple{middle, bottom, "lower"}}) {
      int ink = 0;
      for (int y = from; y < to; ++y)
        for (int x = left; x < right; ++x) ink += channelGap(ui_test::ScreenPixel(screen, x, y), ground) > 48 ? 1 : 0;
      EXPECT_GE(ink, (to - from) * (right - left) / 100)
          << "the " << half << " half of the box (" << left << "," << top << ")-(" << right << "," << bottom
          << ") shows " << ink << " ink pixels";
    }
  }

  // The paper shows nothing but the labels and the routes drawn on it.
  struct TRoutePicture {
    TImage image;
    text_fit::TBox at;
  };
  std::vector<TRoutePicture> drawnRoutes;
  for (const std::string& route : routes) {
    if (!shown(route)) continue;
    TRoutePicture picture;
    if (text_fit::PictureOf(animator.GetModel(route), &picture.image, &picture.at))
      drawnRoutes.push_back(std::move(picture));
  }
  const auto onARoute = [&](int x, int y) {
    for (const TRoutePicture& route : drawnRoutes)
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          const int px = x + dx - int(route.at.left), py = y + dy - int(route.at.top);
          if (px >= 0 && py >= 0 && px < route.image.width && py < route.image.height &&
              route.image.rgba[(size_t(py) * route.image.width + px) * 4 + 3] > 0)
            return true;
        }
    return false;
  };
  std::vector<text_fit::TBox> labels;
  for (const char* city : kCities) labels.push_back(text_fit::DrawnBounds(animator.GetModel(city)));
  constexpr uint32_t kPaper = 0xFFF9EBD0;
  int marks = 0;
  std::string first;
  for (int y = 130; y <= 550; y += 2)
    for (int x = 172; x <= 852; x += 2) {
      if (std::abs(x - 362) <= 4 || std::abs(x - 562) <= 4) continue;  // the folds
      if (std::any_of(labels.begin(), labels.end(), [&](const text_fit::TBox& b) {
            return x >= b.left - 6 && x <= b.right + 6 && y >= b.top - 6 && y <= b.bottom + 6;
          }))
        continue;
      if (onARoute(x, y) || ui_test::NearColour(ui_test::ScreenPixel(screen, x, y), kPaper)) continue;
      if (!marks++) first = std::to_string(x) + "," + std::to_string(y);
    }
  EXPECT_EQ(marks, 0) << "shapes on the paper outside the city labels and routes (every 2 px), the first at " << first;

  // The route to every city the player can fly to, drawn along its flight.
  int open = 0;
  for (auto& button : journey->CityButtons()) {
    const std::string city = button->GetName();
    if (city == "close" || city == "brooklin" || button->IsDisabled()) continue;
    ++open;
    SCOPED_TRACE("brooklin to " + city);
    CAnimator::CAnim* route = animator.GetAnimation("brooklin_" + city);
    ASSERT_NE(route, nullptr);
    auto* flight = CastByTag<CAnimFunction2D>(route->GetFunction("pos"));
    ASSERT_NE(flight, nullptr);
    int bare = 0;
    for (float t = 2.0f; t <= 8.0f; t += 0.5f) {
      const TVec2 at = flight->spline.GetValue(t);
      bool inked = false;
      for (int dy = -6; dy <= 6 && !inked; ++dy)
        for (int dx = -6; dx <= 6 && !inked; ++dx)
          inked = channelGap(ui_test::ScreenPixel(screen, int(at.x) + dx, int(at.y) + dy), kPaper) > 40;
      bare += inked ? 0 : 1;
    }
    EXPECT_EQ(bare, 0) << "the route is not drawn at " << bare << " of 13 points of its flight";
  }
  EXPECT_EQ(open, 1) << "the island's journey is open, Paris's is not";
  journey->OnButton("close");
  RunWhileAlive(alive);
}

// Mends: a journey to a map without a file ended on a black map, which the save then
// named as the player's, to be opened at every later start.
TEST_F(Loaders, AJourneyToAMapWithoutAFileIsRefusedAndTheMapStays) {
  StartIn();
  Launch();
  CGameMap* map = OpenWorldMap("brooklin", 0);
  testing_support::LogCapture log;
  for (const char* name : {"nosuchmap", "../brooklin", "brooklin/"}) {
    SCOPED_TRACE(name);
    map->LoadMap(name);
    EXPECT_EQ(map->FindChild("loader"), nullptr);
    EXPECT_TRUE(log.Contains("there is no such map"));
  }
  // The city buttons of a journey the player chose refuse it the same way.
  Store().SetUserString("maldives_map_visted", "true");  // the island is allowed, but has no file here
  auto* journey = new CCrossLoader(map);
  TSafePointer<TWindow*> alive = journey;
  for (auto& button : journey->CityButtons())
    if (button->GetName() == "maldives") EXPECT_TRUE(button->IsDisabled()) << "a city without a map is shown closed";
  journey->OnButton("maldives");
  EXPECT_FALSE(journey->IsDestinationChosen());
  RunWhileAlive(alive);
  EXPECT_EQ(TopMap(), map);
  EXPECT_EQ(Store().GetUserString("active_map", ""), "");
}

// Mends: a save that named a map without a file opened a black map at every start.
TEST_F(Loaders, ASaveNamingAMapWithoutAFileStartsOnTheCity) {
  StartIn();
  Launch();
  CLoader* loader = OpenMenuLoader("nosuchmap");
  ASSERT_NE(loader, nullptr);
  TSafePointer<TWindow*> alive = loader;
  RunWhileAlive(alive);
  ASSERT_NE(TopMap(), nullptr);
  EXPECT_EQ(TopMap()->GetMapName(), "brooklin");
  EXPECT_EQ(Store().GetUserString("active_map", ""), "brooklin");
}

TEST_F(Loaders, CloseLeavesThePlayerOnTheOldMap) {
  StartIn();
  Launch();
  CGameMap* map = OpenWorldMap("brooklin", 0);
  auto* journey = new CCrossLoader(map);
  TSafePointer<TWindow*> alive = journey;
  journey->OnButton("paris");  // not allowed: the journey closes
  EXPECT_EQ(Store().GetUserString("fly_done", ""), "true");
  RunWhileAlive(alive);
  EXPECT_FALSE(alive.IsSet());
  EXPECT_EQ(TopMap(), map);
  EXPECT_EQ(CurrentGameMap, map);
  EXPECT_EQ(map->FindChild("loader"), nullptr);
}

TEST_F(Loaders, TheFinalLoaderMarksTheQuestItLeavesDeletedAndCallsGrand) {
  StartIn();
  WriteIslandCity();
  Launch();
  CGameMap* map = OpenWorldMap("brooklin", 0);
  CBaseLocation* uncle = map->FindElement("uncle");
  ASSERT_NE(uncle, nullptr);
  uncle->Open();
  CQuest* quest = uncle->GetTarget();
  ASSERT_NE(quest, nullptr);
  OpenWindow(quest);
  SuspendWindow(map);

  auto* loader = new CFinalLoader(quest, "maldives");
  EXPECT_EQ(Store().GetUserInt("maldives_stage", 0), 1);
  TSafePointer<TWindow*> alive = loader;
  std::vector<uint8_t> savedWhenBuilding;
  RunWhileAlive(alive, [&] {
    if (savedWhenBuilding.empty() && loader->StepsDone() == 1) Store().GetUserBinary("uncle_save", savedWhenBuilding);
  });
  EXPECT_EQ(std::string(savedWhenBuilding.begin(), savedWhenBuilding.end()), "deleted");
  CGameMap* island = TopMap();
  ASSERT_NE(island, nullptr);
  EXPECT_EQ(island->GetMapName(), "maldives");
  EXPECT_EQ(island->GetStage(), 1);
  EXPECT_EQ(Store().GetUserString("grand_heard", ""), "yes");
}

TEST_F(Loaders, AFilmLoadedFromTheMapPlaysAndReturnsToTheMap) {
  StartIn();
  Launch();
  CGameMap* map = OpenWorldMap("brooklin", 0);
  map->ShowFilm("movies/movie1", "", "");
  auto* loader = CastByTag<CMovieLoader>(GetTopWindow());
  ASSERT_NE(loader, nullptr);
  TSafePointer<TWindow*> alive = loader;
  RunWhileAlive(alive);
  auto* film = CastByTag<CMovie>(GetTopWindow());
  ASSERT_NE(film, nullptr);
  EXPECT_EQ(film->GetFolder(), "movies/movie1/");
  EXPECT_FALSE(GetSwitchingFlag());
  film->End();
  WindowLayerUpdate(0.0f);
  EXPECT_EQ(TopMap(), map);
}

// A window that counts its updates.
class CountingWindow : public TWindow {
 public:
  void Update(float) override { ++updates; }
  int updates = 0;
};

// The film loader draws the screen it covers as that screen stands, and shows the
// picture on "all" with the pivot the loader's file gives it.
TEST_F(Loaders, TheFilmLoaderDrawsTheScreenItCoversWithoutUpdatingIt) {
  StartIn();
  Launch();
  auto* covered = new CountingWindow;
  OpenWindow(covered);
  auto* loader = new CMovieLoader("movies/no_such_film/", "");
  EXPECT_EQ(covered->updates, 0);
  auto* all = CastByTag<CSpriteAnimModel>(loader->GetAnimator().GetModel("all"));
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all->GetWidth(), 1024);
  EXPECT_EQ(all->center.GetValue().x, 0.0f);
  EXPECT_EQ(all->center.GetValue().y, 0.0f);
  CloseWindow(loader);
  WindowLayerUpdate(0.0f);
  delete covered;  // detached by the loader, still ours
}

// A quest that counts its updates.
class CountingQuest : public CQuest {
 public:
  CountingQuest() { SetName("counted"); }
  void Update(float) override { ++updates; }
  int updates = 0;
};

// A map of two build steps whose one location is the counting quest.
class CountingMapAccess : public TMapAccess {
 public:
  CountingMapAccess(CountingWindow** map, CountingQuest* quest) : map_(map), quest_(quest) {}
  std::unique_ptr<TWindow> Create(const std::string&, int) override {
    auto map = std::make_unique<CountingWindow>();
    *map_ = map.get();
    return map;
  }
  int LoadFile(TWindow*) override { return 2; }
  bool LoadStage(TWindow*) override { return ++stages_ < 2; }
  bool OpenLocation(TWindow*, const std::string& name) override { return name == "counted"; }
  CQuest* LocationQuest(TWindow*, const std::string& name) override { return name == "counted" ? quest_ : nullptr; }

 private:
  CountingWindow** map_;
  CountingQuest* quest_;
  int stages_ = 0;
};

// The menu loader updates the map by 0 before its first picture only. A quest window it
// has just made is updated before each of its pictures: its things take their places on
// their first update.
TEST_F(Loaders, TheMenuLoaderUpdatesTheMapBeforeItsFirstPictureAndAFreshQuestBeforeEach) {
  StartIn();
  Launch();
  for (const std::string quest : {"", "counted"}) {
    SCOPED_TRACE(quest);
    Store().SetUserString("active_quest", quest);
    CountingQuest counted;
    CountingWindow* map = nullptr;
    SetMapAccess(std::make_unique<CountingMapAccess>(&map, &counted));
    auto* loader = new CLoader(nullptr, "counting");  // opens itself once it begins
    for (int i = 0; i < 200 && loader->GetState() != 3; ++i) loader->Update(0.05f);
    ASSERT_EQ(loader->GetState(), 3);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->updates, quest.empty() ? 1 : 0);
    EXPECT_EQ(counted.updates, quest.empty() ? 0 : 2);
    CloseWindow(loader);
    WindowLayerUpdate(0.0f);
    SetMapAccess(MakeLoaderMapAccess());
  }
  SetSwitchingFlag(false);
}

// A script asking for films in a loop: each loader the next one replaces is deleted (it
// once stayed detached and leaked with its animator), and the last one plays its film.
TEST_F(Loaders, AFilmAskedForAgainReplacesTheLoaderThatHasNotOpenedItYet) {
  StartIn();
  Launch();
  CGameMap* map = OpenWorldMap("brooklin", 0);
  std::vector<TSafePointer<TWindow*>> replaced;
  for (int i = 0; i < 3; ++i) {
    map->ShowFilm("movies/movie1", "", "");
    replaced.emplace_back(GetTopWindow());
  }
  TSafePointer<TWindow*> last = replaced.back();
  replaced.pop_back();
  ASSERT_NE(CastByTag<CMovieLoader>(last.Get()), nullptr);
  WindowLayerUpdate(0.0f);
  for (const TSafePointer<TWindow*>& loader : replaced) EXPECT_FALSE(loader.IsSet());
  RunWhileAlive(last);
  auto* film = CastByTag<CMovie>(GetTopWindow());
  ASSERT_NE(film, nullptr);
  film->End();
  WindowLayerUpdate(0.0f);
  EXPECT_EQ(TopMap(), map);
}

TEST_F(Loaders, AFilmThatLeadsToAQuestStoresItAndReturnsIntoIt) {
  StartIn();
  Launch();
  CGameMap* map = OpenWorldMap("brooklin", 0);
  auto* loader = new CMovieLoader("movies/no_such_film/", "uncle");
  EXPECT_EQ(Store().GetUserString("active_quest", ""), "uncle");
  TSafePointer<TWindow*> alive = loader;
  RunWhileAlive(alive);
  // A film without pages ends at once and switches into the quest it leads to.
  UpdateUntil([] { return CastByTag<CQuest>(GetTopWindow()) != nullptr; });
  auto* quest = CastByTag<CQuest>(GetTopWindow());
  ASSERT_NE(quest, nullptr);
  EXPECT_EQ(quest->GetName(), "uncle");
  EXPECT_NE(map, nullptr);
}

// The chooser leaves the map for the main menu and waits there, held by no window: the
// map's deletion leaves it alone, and the windows' shutdown frees it (the leak check
// would tell otherwise).
TEST_F(Loaders, TheMapsWayToTheMainMenuDetachesTheChooser) {
  StartIn();
  Launch();
  CGameMap* map = OpenWorldMap("brooklin", 0);
  auto* chooser = new CLocationPanel;
  map->AddChild(chooser);
  ASSERT_TRUE(static_cast<bool>(GetPauseMenuLinks().goToMainMenu));
  GetPauseMenuLinks().goToMainMenu();
  EXPECT_EQ(CurrentLocationPanel, chooser);
  EXPECT_EQ(chooser->GetParent(), nullptr);
  auto* menu = CastByTag<TMainMenu>(GetTopWindow());
  ASSERT_NE(menu, nullptr);
  WindowLayerUpdate(0.0f);
  for (TWindow* window : TopLevelWindows()) EXPECT_EQ(CastByTag<CGameMap>(window), nullptr);
  EXPECT_EQ(CurrentLocationPanel, chooser);
  DiscardWindows();
  EXPECT_EQ(CurrentLocationPanel, nullptr);
}

// While a loader runs over the map the way to the menu stops after the menu's music.
TEST_F(Loaders, TheWayToTheMainMenuStopsAtALoaderAfterTheMenusMusic) {
  StartIn();
  Launch();
  CGameMap* map = OpenWorldMap("brooklin", 0);
  auto* loader = new TWindow;
  loader->SetName("loader");
  map->AddChild(loader);
  CMusicPlayer* player = GetMusicPlayer();
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->FindMusicList("mainmenu"), nullptr);
  map->GoToMainMenu();
  EXPECT_EQ(player->CurrentMusic(), player->FindMusicList("mainmenu"));
  EXPECT_EQ(CastByTag<TMainMenu>(GetTopWindow()), nullptr);
}

}  // namespace

namespace map_test {

// A map left before its last build step (a journey closed, a program quit while
// loading) frees the map file it still holds; the leak checker would report it.
TEST_F(WorldMapTest, AMapLeftHalfBuiltFreesItsFile) {
  WriteMap(Marker("LOCATION", "joe", "joe", "active=\"true\" stage=\"0\""));
  auto* map = new CGameMap;
  map->SetMap("brooklin", 0);
  ASSERT_EQ(map->LoadMapFile(), 2);
  EXPECT_TRUE(map->LoadStage());
  delete map;
  EXPECT_EQ(CurrentGameMap, nullptr);
}

}  // namespace map_test
