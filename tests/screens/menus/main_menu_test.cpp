// The start-up screens in the started engine: the splash and logo pictures and their
// order, the main menu's first run (the film), its name entry and greeting, "play" with
// and without a game mode, the map it loads, the credits the final film asks for, and
// what start-up preloads with the shipped content.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/app/engine_frame.h"
#include "engine/app/window_layer.h"
#include "engine/assets/asset_manager.h"
#include "engine/assets/texture.h"
#include "engine/assets/texture_pool.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "engine/sound/music_player.h"
#include "game/screens/dialogs/choose_mode.h"
#include "game/screens/dialogs/credits.h"
#include "game/screens/dialogs/enter_name.h"
#include "game/screens/films/movie.h"
#include "game/screens/menus/logo.h"
#include "game/screens/menus/main_menu.h"
#include "game/screens/menus/menu_resources.h"
#include "tests/support/game/asset_mirror.h"
#include "tests/support/game/game_start_fixture.h"
#include "tests/support/image_maker.h"
#include "ui/cursors.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kMenuAtlases[] = {"dialogs/loader/", "locs/", "reporter/", "dialogs/statistic/", "mainmenu/"};

// The engine started in a working folder of its own: "assets/" holds the shipped
// folders (all but those left out), "fsdata/" the splash pictures a test writes.
class StartScreens : public GameStart {
 protected:
  // Also between the cases of a table: each case starts the engine afresh.
  void TearDown() override {
    if (!started_) return;
    started_ = false;
    SetMenuGameStarter({});
    GameStart::TearDown();
    SetSwitchingFlag(false);
    fs::current_path(previous_);
    fs::remove_all(tree_.path() / "fsdata");
    fs::remove_all(tree_.path() / "assets");
  }

  void StartIn(const std::vector<std::string>& leftOut = {}) {
    testing_support::MirrorShippedAssets(tree_.path() / "assets", leftOut);
    previous_ = fs::current_path();
    fs::current_path(tree_.path());
    started_ = true;
    Start(1920, 1080);
  }
  void WriteSplash(int n, int width, int height) const {
    fs::create_directories(tree_.path() / "fsdata");
    const TImage image = testing_support::MakeImage(width, height, false, [](int, int) { return 0xFF29A19Cu; });
    ASSERT_TRUE(WritePngFile((tree_.path() / "fsdata" / ("splash" + std::to_string(n) + ".png")).string(), image));
  }
  static void CloseStartScreens() {
    const std::vector<TWindow*> opened = TopLevelWindows();
    for (TWindow* window : opened) CloseWindow(window);
    WindowLayerUpdate(0.0f);
  }
  static TMainMenu* OpenMenu() {
    auto* menu = new TMainMenu;
    OpenWindow(menu);
    menu->PlayIntro();
    return menu;
  }
  static void RunFrames(int count, float dt = 0.05f) {
    for (int i = 0; i < count; ++i) WindowLayerUpdate(dt);
  }
  template <class T>
  static T* FindDialog() {
    for (TWindow* window : TopLevelWindows()) {
      auto* fader = CastByTag<TWindowFader>(window);
      if (!fader) continue;
      for (TWindow* wrapped : fader->Wrapped())
        if (auto* found = CastByTag<T>(wrapped)) return found;
      for (TWindow* child : fader->Children())
        if (auto* found = CastByTag<T>(child)) return found;
    }
    return nullptr;
  }
  static TSettings& Store() { return *GetSettingsStore(); }
  static void MakePlayer(const std::string& name) {
    Store().AddUser(name);
    Store().SetCurrentUser(name);
    Store().SetString("kestrivon_visited", "true", "default");
    Store().Save();
  }

  testing_support::TempDir tree_;
  fs::path previous_;
  bool started_ = false;
};

struct TSplashCase {
  const char* label;
  std::vector<int> splashes;  // fsdata/splash<n>.png written (1024 × 768)
  bool logos;                 // the shipped logo pictures
  std::vector<std::string> shown;
};

TEST_F(StartScreens, TheSplashShowsTwoThenOneThenTheLogosThenTheMenu) {
  const TSplashCase cases[] = {
      {"splash 1 and 2", {1, 2}, true, {"fsdata/splash2.png", "fsdata/splash1.png", "logo/1.png", "logo/2.png"}},
      {"splash 1 only", {1}, true, {"fsdata/splash1.png", "logo/1.png", "logo/2.png"}},
      {"splash 2, 3 and 4", {2, 3, 4}, false, {"fsdata/splash2.png", "fsdata/splash3.png", "fsdata/splash4.png"}},
      {"no picture at all", {}, false, {}},
  };
  for (const TSplashCase& test : cases) {
    SCOPED_TRACE(test.label);
    for (int n : test.splashes) WriteSplash(n, 1024, 768);
    StartIn(test.logos ? std::vector<std::string>{} : std::vector<std::string>{"logo"});
    auto* logo = CastByTag<Logo>(TopLevelWindows().front());
    ASSERT_NE(logo, nullptr);

    std::vector<std::string> shown;
    int updates = 0;
    while (updates < 20 && !CastByTag<TMainMenu>(GetTopWindow())) {
      logo->Update(updates == 0 ? 0.0f : 3.0f);  // "go" lasts less than 3 s
      ++updates;
      if (!CastByTag<TMainMenu>(GetTopWindow()) && (shown.empty() || shown.back() != logo->CurrentPicture()) &&
          !logo->CurrentPicture().empty()) {
        shown.push_back(logo->CurrentPicture());
      }
    }
    EXPECT_EQ(shown, test.shown);
    ASSERT_NE(CastByTag<TMainMenu>(GetTopWindow()), nullptr);
    if (test.shown.empty()) {  // the menu on the second update
      EXPECT_EQ(updates, 2);
    }
    TearDown();
  }
}

TEST_F(StartScreens, ASmallSplashIsScaledToFillTheScreenAndClicksAreSwallowed) {
  WriteSplash(2, 512, 384);
  StartIn();
  auto* logo = CastByTag<Logo>(TopLevelWindows().front());
  ASSERT_NE(logo, nullptr);
  logo->Update(0.0f);
  ASSERT_EQ(logo->CurrentPicture(), "fsdata/splash2.png");
  auto* picture = CastByTag<CSpriteAnimModel>(logo->GetAnimator().GetModel("logo"));
  ASSERT_NE(picture, nullptr);
  EXPECT_FLOAT_EQ(picture->scale.GetVector().x, 2.0f);
  // The picture's own size, not a power-of-two surface's: 768 / 384.
  EXPECT_FLOAT_EQ(picture->scale.GetVector().y, 2.0f);
  EXPECT_TRUE(logo->OnMouseDown(TPoint{500, 400}));
  EXPECT_EQ(logo->CurrentPicture(), "fsdata/splash2.png");
}

TEST_F(StartScreens, StartUpWithTheShippedContentMissesNoFile) {
  testing_support::LogCapture log;
  StartIn();
  for (const std::string& line : log.all()) EXPECT_EQ(line.find("missing"), std::string::npos) << line;
  EXPECT_TRUE(log.errors().empty());
  TAssetManager* assets = GetAssetManager();
  for (const char* folder : kMenuAtlases) EXPECT_NE(assets->FindBatch(folder), nullptr) << folder;
  EXPECT_NE(assets->FindXmlDocument("mainmenu/menu_loader.xml"), nullptr);
}

// Before the first frame only the logo is loaded: the menus' document, atlases and
// pictures and the screen-sized render textures load over the logo's frames, while the
// logo still shows.
TEST_F(StartScreens, TheMenusResourcesLoadBehindTheLogo) {
  finishMenuResources_ = false;
  testing_support::LogCapture log;
  StartIn();
  TAssetManager* assets = GetAssetManager();
  ASSERT_NE(CastByTag<Logo>(GetTopWindow()), nullptr);
  EXPECT_TRUE(MenuResourcesPending());
  for (const char* folder : kMenuAtlases) EXPECT_EQ(assets->FindBatch(folder), nullptr) << folder;
  EXPECT_EQ(assets->FindXmlDocument("mainmenu/menu_loader.xml"), nullptr);

  int frames = 0;
  while (MenuResourcesPending() && frames < 100) {
    RunEngineFrame();
    ++frames;
  }
  EXPECT_FALSE(MenuResourcesPending());
  EXPECT_GE(frames, 3);  // the first two frames load nothing
  EXPECT_NE(CastByTag<Logo>(GetTopWindow()), nullptr);
  for (const char* folder : kMenuAtlases) EXPECT_NE(assets->FindBatch(folder), nullptr) << folder;
  EXPECT_NE(assets->FindXmlDocument("mainmenu/menu_loader.xml"), nullptr);
  EXPECT_EQ(GetCursor(), "default");
  SetCursor("arrow_top");
  EXPECT_EQ(GetCursor(), "arrow_top");
  SetCursor("default");
  for (const char* name : {"loader", "fader", "window_switcher", "magn"}) {
    auto* texture = static_cast<TTexture*>(assets->GetRenderTexturePool()->Find(name));
    ASSERT_NE(texture, nullptr) << name;
    EXPECT_EQ(texture->GetWidth(), 1024) << name;
    EXPECT_EQ(texture->GetHeight(), 768) << name;
    // Its users take it as it is.
    EXPECT_EQ(assets->CreateTexture(name, 1024, 768, TTexture::kRenderTarget).Get(), texture) << name;
  }
  for (const std::string& line : log.all()) EXPECT_EQ(line.find("missing"), std::string::npos) << line;
}

// Without logo pictures the menu opens on the logo's second update, before any frame
// loaded a slice: it loads what is left first, and finds its atlas.
TEST_F(StartScreens, AMenuOpenedAtOnceLoadsWhatTheLogoLeft) {
  finishMenuResources_ = false;
  StartIn({"logo"});
  MakePlayer("Ann");  // no first-run film over the menu
  auto* logo = CastByTag<Logo>(GetTopWindow());
  ASSERT_NE(logo, nullptr);
  ASSERT_TRUE(MenuResourcesPending());
  logo->Update(0.0f);
  logo->Update(0.0f);
  ASSERT_NE(CastByTag<TMainMenu>(GetTopWindow()), nullptr);
  EXPECT_FALSE(MenuResourcesPending());
  for (const char* folder : kMenuAtlases) EXPECT_NE(GetAssetManager()->FindBatch(folder), nullptr) << folder;
}

TEST_F(StartScreens, AFolderWithoutTheMenusContentIsLoggedAndStartUpGoesOn) {
  testing_support::LogCapture log;
  StartIn({"mainmenu", "locs", "cursor"});
  EXPECT_TRUE(log.Contains("start-up: missing mainmenu/menu_loader.xml"));
  EXPECT_TRUE(log.Contains("start-up: missing atlas locs/"));
  EXPECT_TRUE(log.Contains("start-up: missing cursor/hand.xml"));
  EXPECT_NE(CastByTag<Logo>(TopLevelWindows().front()), nullptr);
}

TEST_F(StartScreens, TheFirstRunPlaysTheFilmThenAsksForANameAndGreetsThePlayer) {
  StartIn();
  CloseStartScreens();
  TMainMenu* menu = OpenMenu();
  EXPECT_EQ(Store().GetString("kestrivon_visited", "", "default"), "true");
  CMovie* film = menu->IntroFilm();
  ASSERT_NE(film, nullptr);
  EXPECT_EQ(film->GetFolder(), "movies/movie1/");
  EXPECT_EQ(GetTopWindow(), film);
  EXPECT_EQ(menu->GetParent(), nullptr);  // suspended under the film

  RunFrames(5);
  EXPECT_EQ(FindDialog<CEnterName>(), nullptr);  // no question while the film runs
  film->OnButton("close");
  RunFrames(1);
  EXPECT_EQ(GetTopWindow(), menu);
  EXPECT_EQ(menu->IntroFilm(), nullptr);

  // Player "default": the name entry opens over the menu; a typed name is greeted.
  RunFrames(10);
  CEnterName* entry = FindDialog<CEnterName>();
  ASSERT_NE(entry, nullptr);
  // Behind the name entry there is no name yet: the greeting reads whole without one, not
  // as words broken off before it.
  auto* welcome = CastByTag<CText>(menu->GetAnimator().GetModel("welcome_text"));
  auto* noName = CastByTag<CText>(menu->GetAnimator().GetModel("welcome_name_text"));
  ASSERT_TRUE(welcome && noName);
  EXPECT_EQ(noName->GetText(), "");
  ASSERT_FALSE(welcome->GetText().empty());
  EXPECT_EQ(std::string(",;:-").find(welcome->GetText().back()), std::string::npos)
      << "the greeting \"" << welcome->GetText() << "\" waits for a name";
  for (char c : std::string("Ann")) entry->OnChar(c);
  entry->OnKey(13);
  EXPECT_EQ(Store().GetCurrentUser(), "Ann");
  RunFrames(20);
  auto* greeting = CastByTag<CText>(menu->GetAnimator().GetModel("welcome_name_text"));
  ASSERT_NE(greeting, nullptr);
  EXPECT_EQ(greeting->GetText(), "Ann");
  EXPECT_EQ(FindDialog<CEnterName>(), nullptr);

  // The next run plays no film.
  CloseStartScreens();
  TMainMenu* second = OpenMenu();
  EXPECT_EQ(second->IntroFilm(), nullptr);
  EXPECT_EQ(GetTopWindow(), second);
  EXPECT_EQ(second->GetAnimator().GetCurrentAnimationName(), "reset");
}

TEST_F(StartScreens, TheWebSiteLogoShowsOnlyWithBothPicturesAndLightsUnderThePointer) {
  for (bool both : {false, true}) {
    SCOPED_TRACE(both ? "both pictures" : "the active one missing");
    fs::create_directories(tree_.path() / "fsdata");
    const TImage idle = testing_support::MakeImage(80, 40, false, [](int, int) { return 0xFF29A19Cu; });
    ASSERT_TRUE(WritePngFile((tree_.path() / "fsdata" / "logo_na.png").string(), idle));
    if (both) {
      ASSERT_TRUE(WritePngFile((tree_.path() / "fsdata" / "logo_a.png").string(), idle));
    }
    StartIn();
    CloseStartScreens();
    MakePlayer(both ? "Bo" : "Ann");  // the data folder outlives the case
    TMainMenu* menu = OpenMenu();
    auto* logo = CastByTag<CSpriteAnimModel>(menu->GetAnimator().GetModel("log"));
    ASSERT_NE(logo, nullptr);
    if (!both) {
      EXPECT_EQ(logo->trans.GetValue(), 0.0f);  // hidden, and its link is off
    } else {
      EXPECT_EQ(logo->trans.GetValue(), 1.0f);
      EXPECT_FALSE(logo->GetSprite()->GetTexture().IsSet());  // a picture comes with the pointer's first move
      menu->OnMouseMove(TPoint{10, 10});
      const TVec2 centre = logo->pos.GetValue();
      const TPoint over{static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y)};
      menu->OnMouseMove(over);
      EXPECT_NE(logo->GetSprite()->GetTexture().Get()->GetFilePath().find("logo_a.png"), std::string::npos);
      menu->OnMouseMove(TPoint{10, 10});
      EXPECT_NE(logo->GetSprite()->GetTexture().Get()->GetFilePath().find("logo_na.png"), std::string::npos);
      // No "website.url" in the working folder: the click opens nothing.
      EXPECT_TRUE(menu->OnMouseDown(over));
    }
    TearDown();
  }
}

TEST_F(StartScreens, ANameInUseIsRefused) {
  StartIn();
  CloseStartScreens();
  TMainMenu* menu = OpenMenu();
  EXPECT_TRUE(menu->OnNewPlayerName("Ann"));
  EXPECT_FALSE(menu->OnNewPlayerName("Ann"));
  EXPECT_EQ(Store().GetCurrentUser(), "Ann");
}

TEST_F(StartScreens, PlayAsksForAModeFirstThenLoadsTheActiveMapOnce) {
  struct TCase {
    const char* activeMap;
    const char* loaded;
  };
  for (const TCase& test : {TCase{"", "brooklin"}, TCase{"harbour", "harbour"}}) {
    SCOPED_TRACE(test.activeMap);
    StartIn();
    CloseStartScreens();
    const std::string player = std::string("P") + test.loaded;  // a player of its own: no mode yet
    MakePlayer(player);
    Store().LoadSection(player);  // as a player's first game leaves it
    Store().SetString("active_map", test.activeMap, player);
    Store().SaveSection(player);  // the game's load reads the player's saved sections again
    std::vector<std::string> loads;
    SetMenuGameStarter([&](TMainMenu*, const std::string& map) { loads.push_back(map); });
    TMainMenu* menu = OpenMenu();

    menu->OnButton("play");  // no mode yet: the question
    RunFrames(10);
    CChooseMode* mode = FindDialog<CChooseMode>();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetName(), "quitconfirm");
    mode->OnButton("relax");
    EXPECT_EQ(Store().GetString(player + "_game_mode", "", "default"), "relax");
    EXPECT_EQ(menu->GetAnimator().GetCurrentAnimationName(), "load");

    menu->OnButton("credits");  // ignored while "load" plays
    for (int i = 0; i < 100 && !menu->IsLoadingStarted(); ++i) WindowLayerUpdate(0.05f);
    EXPECT_EQ(FindDialog<CCredits>(), nullptr);
    RunFrames(5);
    EXPECT_EQ(loads, std::vector<std::string>{test.loaded});
    EXPECT_NE(GetGameProgress(), nullptr);
    // The menu's update goes on under the loader: its greeting still follows the player.
    MakePlayer("Other");
    RunFrames(1);
    auto* greeting = CastByTag<CText>(menu->GetAnimator().GetModel("welcome_name_text"));
    ASSERT_NE(greeting, nullptr);
    EXPECT_EQ(greeting->GetText(), "Other");
    Store().SetCurrentUser(player);

    // With a mode, "play" loads at once.
    CloseStartScreens();
    TMainMenu* again = OpenMenu();
    again->OnButton("play");
    EXPECT_EQ(again->GetAnimator().GetCurrentAnimationName(), "load");
    EXPECT_EQ(FindDialog<CChooseMode>(), nullptr);
    TearDown();
  }
}

TEST_F(StartScreens, TheFinalFilmsCreditsFlagOpensTheCreditsOnce) {
  StartIn();
  CloseStartScreens();
  MakePlayer("Ann");
  Store().SetString("credits", "true", "default");
  OpenMenu();
  RunFrames(1);
  EXPECT_EQ(Store().GetString("credits", "", "default"), "");
  int credits = 0;
  for (TWindow* window : TopLevelWindows()) credits += CastByTag<TWindowFader>(window) ? 1 : 0;
  EXPECT_EQ(credits, 1);
  EXPECT_NE(FindDialog<CCredits>(), nullptr);
  RunFrames(5);
  credits = 0;
  for (TWindow* window : TopLevelWindows()) credits += CastByTag<TWindowFader>(window) ? 1 : 0;
  EXPECT_EQ(credits, 1);
}

// The splash is silent; the menu music starts with the menu, or, on the first run,
// when the film ends, also when the player skips it.
TEST_F(StartScreens, TheMenuMusicStartsWhenTheFirstRunsFilmIsSkipped) {
  StartIn();
  ASSERT_NE(CastByTag<Logo>(TopLevelWindows().front()), nullptr);
  CMusicPlayer* music = GetMusicPlayer();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->CurrentMusic(), nullptr);
  CloseStartScreens();
  TMainMenu* menu = OpenMenu();
  ASSERT_NE(menu->IntroFilm(), nullptr);
  RunFrames(5);
  EXPECT_EQ(music->CurrentMusic(), nullptr);
  menu->IntroFilm()->OnButton("close");
  RunFrames(1);
  EXPECT_EQ(GetTopWindow(), menu);
  ASSERT_NE(music->CurrentMusic(), nullptr);
  EXPECT_EQ(music->CurrentMusic(), music->FindMusicList("mainmenu"));
  EXPECT_FALSE(music->suspended);
}

// The notice is the publishers' own text, not an entry of the string table.
TEST_F(StartScreens, TheMenuShowsTheLegalNoticeWhateverTheStringTableHolds) {
  StartIn();
  Store().SetString("kestrivon_visited", "true", "default");
  CloseStartScreens();
  TMainMenu* menu = OpenMenu();
  auto* notice = CastByTag<CText>(menu->GetAnimator().GetModel("copy_text"));
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->GetText().rfind("Kestrivon 2. Velloran is a free demonstration game.", 0), 0u) << notice->GetText();
  EXPECT_EQ(Localize("copy_text"), "copy_text");  // the table has no such entry
}

TEST_F(StartScreens, TheMenuOfALaterRunStartsTheMusic) {
  StartIn();
  CMusicPlayer* music = GetMusicPlayer();
  ASSERT_NE(music, nullptr);
  Store().SetString("kestrivon_visited", "true", "default");
  RunFrames(3);  // the splash goes on without music
  EXPECT_EQ(music->CurrentMusic(), nullptr);
  CloseStartScreens();
  OpenMenu();
  ASSERT_NE(music->CurrentMusic(), nullptr);
  EXPECT_EQ(music->CurrentMusic(), music->FindMusicList("mainmenu"));
}

}  // namespace
