// Uncle's room as the map would open it, in the started engine: entered (the welcome
// message reports back to the script when it closes), the mug taken and put on the tray
// by input records (the panel moves to its second stage), saved into the player's
// settings and loaded again in the same state, checked by the screen's pixels.

#include <gtest/gtest.h>

#include <functional>

#include "engine/app/engine_frame.h"
#include "engine/app/input_event.h"
#include "game/map/start_up.h"
#include "game/quest/quest.h"
#include "game/world/entity.h"
#include "platform/render/gpu_device.h"
#include "tests/map/game_start_fixture.h"
#include "tests/map/screen_input.h"
#include "ui/window_fader.h"
#include "ui/window_helpers.h"

namespace {

using screen_input::Near;
using screen_input::PixelAt;
using screen_input::Send;

class UncleInTheEngine : public GameStart {
 protected:
  void SetUp() override {
    Start(1920, 1080);  // windowed 1024×768: screen pixels are logical pixels
    const std::vector<TWindow*> opened = TopLevelWindows();
    for (TWindow* window : opened) CloseWindow(window);
  }
  CQuest* OpenUncle() {
    auto* quest = new CQuest("uncle");
    quest->SetRect(TRect(0, 0, 1024, 768));
    quest->LoadQuest("uncle");
    OpenWindow(quest);
    return quest;
  }
  void Click(int32_t x, int32_t y) {
    Send(TInputEvent::MouseMove, x, y);
    Send(TInputEvent::LeftDown, x, y);
    Send(TInputEvent::LeftUp, x, y);
  }
  // Frames until the condition holds; false when it never did.
  static bool RunUntil(const std::function<bool()>& done) {
    for (int frame = 0; frame < 3000; ++frame) {
      if (done()) return true;
      RunEngineFrame();
    }
    return done();
  }
};

TEST_F(UncleInTheEngine, EnterPlaySaveAndComeBackToTheSameRoom) {
  CQuest* quest = OpenUncle();
  TSafePointer<CQuest*> watch(quest);
  EXPECT_EQ(quest->GetTaskNumber(), 1);  // the panel started itself
  quest->EnterLocation();
  auto* message = CastByTag<TWindowFader>(GetTopFader());
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(GetActivePopupId(message), "uncle_welcome");
  EXPECT_EQ(GetSettingsStore()->GetUserString("active_quest", ""), "uncle");

  ASSERT_TRUE(RunUntil([&] { return message->HasChildren(); }));  // shown
  Click(500, 300);
  ASSERT_TRUE(RunUntil([] { return GetTopFader() == nullptr; }));
  EXPECT_TRUE(quest->Events().GetPending().type.empty());

  const uint32_t mustard = 0xFFF3A712;
  Click(888, 230);
  ASSERT_NE(quest->GetHand(), nullptr);
  Click(640, 580);
  EXPECT_EQ(quest->GetHand(), nullptr);
  EXPECT_EQ(quest->GetTaskNumber(), 2);
  RunEngineFrame();
  EXPECT_TRUE(Near(PixelAt(640, 580), mustard)) << std::hex << PixelAt(640, 580);

  // Saving finishes the waiting delay at once: the completion window opens and is
  // saved as the last opener.
  quest->SaveQuest();
  EXPECT_NE(GetTopFader(), nullptr);
  EXPECT_EQ(GetSettingsStore()->GetUserString("uncle_curView", ""), "room");
  CloseWindow(GetTopFader());
  CloseWindow(quest);
  RunEngineFrame();
  ASSERT_TRUE(watch.IsNull());

  CQuest* again = OpenUncle();
  EXPECT_EQ(again->GetTaskNumber(), 2);
  ASSERT_EQ(again->Events().Openers().size(), 1u);
  EXPECT_EQ(again->Events().Openers().front().type, "CompleteQuest");
  auto* cup = CastByTag<CEntity>(again->FindEntity("cup"));
  ASSERT_NE(cup, nullptr);
  EXPECT_EQ(cup->GetValue("on_tray"), "true");
  EXPECT_EQ(again->GetValue("tray", "full"), "true");
  RunEngineFrame();
  RunEngineFrame();
  EXPECT_TRUE(Near(PixelAt(640, 580), mustard)) << std::hex << PixelAt(640, 580);
  EXPECT_FALSE(Near(PixelAt(888, 236), mustard)) << std::hex << PixelAt(888, 236);

  // Entering again shows the completion window; closing it leaves the location.
  again->EnterLocation();
  auto* complete = CastByTag<TWindowFader>(GetTopFader());
  ASSERT_NE(complete, nullptr);
  TSafePointer<CQuest*> watchAgain(again);
  ASSERT_TRUE(RunUntil([&] { return complete->HasChildren(); }));
  Click(500, 300);
  ASSERT_TRUE(RunUntil([&] { return watchAgain.IsNull(); }));
}

}  // namespace
