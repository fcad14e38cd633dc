// Each screen the player meets, drawn by the started engine windowed and full screen,
// compared pixel by pixel with its reference picture in tests/data/screens/: how a
// screen is drawn may change (what is skipped as unseen, how pictures are cut), what it
// shows may not. The city map, a busy cooking day at Joe's, the uncle's house and Joe's
// build room, each after the same frames at a fixed step, for a returning player: the map
// and the uncle's house with their welcomes up, and again with them answered.
//
// KV_WRITE_SCREEN_REFERENCES=1 writes the references from the code as it stands instead.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/image_file.h"
#include "game/level/effects/compass.h"
#include "game/level/effects/free_pick_effect.h"
#include "game/level/effects/magnifier_effect.h"
#include "game/level/game.h"
#include "game/level/place.h"
#include "game/quest/build.h"
#include "game/screens/map/game_map.h"
#include "game/world/effects/money_string.h"
#include "platform/render/gpu_device.h"
#include "platform/runtime/random.h"
#include "tests/support/game/game_start_fixture.h"
#include "tests/support/game/screen_input.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

namespace {

struct TScreenCase {
  const char* picture;  // file name in tests/data/screens/ without ".png"
  const char* hook;     // the screen hook the engine starts with
  const char* value;
  bool full;          // 1280×1024 full screen, else a 1024×768 window
  void (*prepare)();  // after the screen has opened, before the frames
  // The frame read back draws a large layer of one colour (a welcome's fade layer, say) the
  // device sends with its one-colour program: the picture shows that program's pixels.
  bool layered;
};

// Frames for the screens' own animations to move on from the opening ones.
constexpr int kFrames = 40;

void OpenJoesBuild() {
  auto* map = CastByTag<CGameMap>(GetTopWindow());
  ASSERT_NE(map, nullptr);
  map->OpenLocationByName("joe");
  GameStart::RunFramesUntil([] { return CastByTag<CBuild>(GetTopWindow()) && !GetSwitchingFlag(); });
  ASSERT_NE(CastByTag<CBuild>(GetTopWindow()), nullptr);
}

// Three guests waiting, coins flying, money labels and the compass and magnifier running.
void MakeTheDayBusy() {
  auto* game = CastByTag<CGame>(GetTopWindow());
  ASSERT_NE(game, nullptr);
  GameStart::RunFramesUntil([game] { return game->GetOrderManager().CountBusyCells() >= 3; });
  CPlace* coinPlace = game->FindPlace("coin_left");
  ASSERT_TRUE(coinPlace && coinPlace->GetIngredient());
  game->AddEffect(new CCompas(game));
  game->AddEffect(new CMagnifierEffect(game));
  for (int i = 0; i < 3; ++i) game->AddEffect(NewMoneyPick(*game, *coinPlace->GetIngredient()));
  for (int i = 0; i < 3; ++i)
    game->AddEffect(new CMoneyString(game->GetTexturePool(), "$25+^\n@", nullptr, 0.0f, 0.8f, "font_yellow.xml",
                                     300.0f + 40.0f * float(i), 400.0f));
}

void Nothing() {}

// The dialog on top answered as a player answers it once it takes clicks: a click on the
// fade layer, or the key; then frames until its fader has gone.
void AnswerTheDialog(int32_t key) {
  GameStart::RunFramesUntil([] {
    auto* fader = CastByTag<TWindowFader>(GetTopFader());
    return fader && fader->HasChildren();
  });
  TSafePointer<TWindow*> fader(GetTopFader());
  if (key) {
    screen_input::Key(key);
  } else {
    screen_input::Click(100, 700);
  }
  GameStart::RunFramesUntil([&fader] { return fader.IsNull(); });
}

constexpr int32_t kEscape = 27;

// The map's welcome clicked away and its tutorial question declined.
void AnswerTheMapsWelcome() {
  AnswerTheDialog(0);
  AnswerTheDialog(kEscape);
}

void AnswerTheUnclesWelcome() { AnswerTheDialog(0); }

const TScreenCase kScreens[] = {
    {"map", "KV_OPEN_MAP", "brooklin", false, Nothing, true},
    {"map_full", "KV_OPEN_MAP", "brooklin", true, Nothing, true},
    {"cooking_day", "KV_START_DAY", "joe", false, MakeTheDayBusy, false},
    {"cooking_day_full", "KV_START_DAY", "joe", true, MakeTheDayBusy, false},
    {"uncle", "KV_OPEN_LOCATION", "uncle", false, Nothing, true},
    {"uncle_full", "KV_OPEN_LOCATION", "uncle", true, Nothing, true},
    {"build_room", "KV_OPEN_MAP", "brooklin", false, OpenJoesBuild, true},
    {"build_room_full", "KV_OPEN_MAP", "brooklin", true, OpenJoesBuild, true},
    {"map_answered", "KV_OPEN_MAP", "brooklin", false, AnswerTheMapsWelcome, false},
    {"map_answered_full", "KV_OPEN_MAP", "brooklin", true, AnswerTheMapsWelcome, false},
    {"uncle_answered", "KV_OPEN_LOCATION", "uncle", false, AnswerTheUnclesWelcome, false},
    {"uncle_answered_full", "KV_OPEN_LOCATION", "uncle", true, AnswerTheUnclesWelcome, false},
};

class ScreenPictures : public GameStart, public ::testing::WithParamInterface<TScreenCase> {
 protected:
  void SetUp() override {}
  void TearDown() override {
    unsetenv(GetParam().hook);
    GameStart::TearDown();
  }
  // A returning player's marks, set before the screen opens, and the same random numbers
  // on every run.
  void BeforeMainWindow() override {
    TSettings* settings = GetSettingsStore();
    settings->SetUserString("brooklin_map_visted", "true");
    settings->SetUserString("joe_visted", "1");
    SeedRand(1);
  }
  void StartOn(const TScreenCase& screen) {
    setenv(screen.hook, screen.value, 1);
    if (screen.full) {
      Start(1280, 1024, true);
    } else {
      Start(1920, 1080);
    }
  }
};

struct TPicture {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;  // opaque
};

TPicture ReadBackWindow() {
  TPicture picture;
  GpuBackBufferSize(&picture.width, &picture.height);
  picture.argb.resize(size_t(picture.width) * picture.height);
  GpuReadPixels(0, 0, picture.width, picture.height, picture.argb.data());
  for (uint32_t& p : picture.argb) p |= 0xFF000000u;
  return picture;
}

TImage ToImage(const TPicture& picture) {
  TImage image;
  image.width = picture.width;
  image.height = picture.height;
  image.rgba.resize(picture.argb.size() * 4);
  for (size_t i = 0; i < picture.argb.size(); ++i) {
    image.rgba[i * 4 + 0] = static_cast<uint8_t>(picture.argb[i] >> 16);
    image.rgba[i * 4 + 1] = static_cast<uint8_t>(picture.argb[i] >> 8);
    image.rgba[i * 4 + 2] = static_cast<uint8_t>(picture.argb[i]);
    image.rgba[i * 4 + 3] = 0xFF;
  }
  return image;
}

TEST_P(ScreenPictures, TheScreenShowsItsReferencePicture) {
  const TScreenCase& screen = GetParam();
  StartOn(screen);
  RunFramesWhileSwitching();
  screen.prepare();
  RunFramesWhileSwitching();
  for (int i = 0; i + 1 < kFrames; ++i) RunEngineFrame();
  const int32_t oneColourBefore = GpuOneColourDrawCount();
  RunEngineFrame();
  if (screen.layered) EXPECT_GT(GpuOneColourDrawCount(), oneColourBefore) << "the picture read back has no such layer";
  const TPicture drawn = ReadBackWindow();
  ASSERT_EQ(drawn.width, screen.full ? 1280 : 1024);

  const auto snapshots = testing_support::BuildDir() / "snapshots";
  std::filesystem::create_directories(snapshots);
  WritePngFile((snapshots / (std::string("screen_") + screen.picture + ".png")).string(), ToImage(drawn));
  const auto reference = testing_support::SourceDir() / "tests/data/screens" / (std::string(screen.picture) + ".png");
  const char* write = std::getenv("KV_WRITE_SCREEN_REFERENCES");
  if (write && std::string(write) == "1") {
    std::filesystem::create_directories(reference.parent_path());
    ASSERT_TRUE(WritePngFile(reference.string(), ToImage(drawn)));
    return;
  }
  TImage expected;
  ASSERT_TRUE(DecodeImageFile(reference.string(), &expected)) << reference;
  ASSERT_EQ(expected.width, drawn.width);
  ASSERT_EQ(expected.height, drawn.height);
  // A channel may differ by a rounding step: the software rasterizer's filtering and
  // blending round by what the machine's vector unit offers. A picture moved, left out
  // or drawn differently changes its pixels by far more.
  constexpr int kRoundingSteps = 2;
  int differing = 0, firstX = -1, firstY = -1;
  for (int y = 0; y < drawn.height; ++y)
    for (int x = 0; x < drawn.width; ++x) {
      const size_t i = size_t(y) * drawn.width + x;
      bool same = true;
      for (int c = 0; c < 3; ++c) {
        const int got = int(drawn.argb[i] >> (16 - 8 * c) & 0xFFu);
        same = same && std::abs(got - int(expected.rgba[i * 4 + c])) <= kRoundingSteps;
      }
      if (same) continue;
      if (differing++ == 0) firstX = x, firstY = y;
    }
  EXPECT_EQ(differing, 0) << "first at (" << firstX << ", " << firstY << "); the picture drawn is in " << snapshots;
}

INSTANTIATE_TEST_SUITE_P(EachScreen, ScreenPictures, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<TScreenCase>& info) {
                           return std::string(info.param.picture);
                         });

}  // namespace
