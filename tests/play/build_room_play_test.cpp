// Joe's build room in the started engine, played by a scripted input file through the
// frame loop: the pointer comes over the sofa on offer, a click opens the purchase
// popup, "yes" buys it. The money drops by its price, its "Build" hook runs and the
// screen shows the sofa where the room was empty. A click with the broom in hand on the
// sofa on offer is the broom's, not a purchase.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/engine_frame.h"
#include "engine/assets/image_file.h"
#include "engine/settings/game_progress.h"
#include "game/quest/build.h"
#include "game/quest/build_tools.h"
#include "game/quest/tools/tool_item.h"
#include "game/quest/tools/tool_place.h"
#include "game/quest/tools/tools_content.h"
#include "game/quest/tools/tools_panel.h"
#include "game/world/build_view.h"
#include "game/world/buy_entity.h"
#include "game/world/effects/confirm.h"
#include "game/world/entity.h"
#include "platform/render/gpu_device.h"
#include "platform/window/input_script.h"
#include "platform/window/main_window.h"
#include "tests/play/build_room_start.h"
#include "tests/play/day_player_bot.h"

namespace {

constexpr uint32_t kTeal = 0xFF3CC0BA;        // the sofa's seat
constexpr uint32_t kPopupCream = 0xFFFFF3D6;  // the purchase popup's panel

bool Near(uint32_t argb, uint32_t expected) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((argb >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > 24)
      return false;
  return true;
}

uint32_t PixelAt(int x, int y) {
  uint32_t pixel = 0;
  GpuReadPixels(x, y, 1, 1, &pixel);
  return pixel | 0xFF000000u;
}

class BuildRoomInTheEngine : public BuildRoomStart {
 protected:
  void SetUp() override { OpenBuildRoom("joe", 1000.0f); }
  // Frames of the program's own loop until that many frames have run.
  void RunFrames(int frames) {
    TFramePacer pacer = MainWindowFramePacer();
    for (int done = 0; done < frames;) {
      if (StepMessageLoop(pacer) == TLoopStep::Frame) ++done;
    }
  }
};

}  // namespace

TEST_F(BuildRoomInTheEngine, AScriptedPlayerBuysTheSofa) {
  auto* room = CastByTag<CBuildView>(build_->GetCurrentView());
  ASSERT_NE(room, nullptr);
  CBaseEntity* sofa = build_->FindEntity("sofa");
  ASSERT_NE(sofa, nullptr);
  EXPECT_FALSE(Near(PixelAt(470, 500), kTeal)) << std::hex << PixelAt(470, 500);  // only its glow on offer

  SetQuitAfterFrames(0);  // counts the frames of the script from here
  std::ifstream file(testing_support::SourceDir() / "tests/e2e/build_room_input.txt");
  std::stringstream text;
  text << file.rdbuf();
  SetInputScript(text.str());
  RunFrames(40);
  auto* popup = CastByTag<TConfirm>(build_->GetModalEffect());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetAbsRect(), TRect(310, 224, 610, 390));
  // Opened by now, and drawn at its window's place over the room.
  EXPECT_TRUE(Near(PixelAt(375, 255), kPopupCream)) << std::hex << PixelAt(375, 255);
  RunFrames(100);

  EXPECT_FLOAT_EQ(GetGameProgress()->mMoney, 700.0f);
  EXPECT_EQ(sofa->GetValue("placed"), "true");
  EXPECT_EQ(sofa->GetValue("built"), "true");
  // It rose into its place, and its shadow with it.
  EXPECT_EQ(sofa->GetValue("animator"), "effects/rise_short.xml!show");
  EXPECT_EQ(sofa->GetValue("rise_short_effect"), "true");
  auto* shadow = CastByTag<CDrawableEntity>(build_->FindEntity("sofa_shad"));
  ASSERT_NE(shadow, nullptr);
  EXPECT_TRUE(shadow->IsDrawn());
  EXPECT_EQ(build_->CheckedTasks(), std::vector<std::string>{"make_cosy"});
  EXPECT_EQ(build_->GetModalEffect(), nullptr);
  EXPECT_TRUE(Near(PixelAt(470, 500), kTeal)) << std::hex << PixelAt(470, 500);

  std::vector<uint32_t> frame(1024 * 768);
  GpuReadPixels(0, 0, 1024, 768, frame.data());
  TImage image;
  image.width = 1024;
  image.height = 768;
  image.rgba.reserve(frame.size() * 4);
  for (uint32_t argb : frame) {
    for (int shift : {16, 8, 0}) image.rgba.push_back(static_cast<uint8_t>(argb >> shift));
    image.rgba.push_back(0xFF);
  }
  const auto folder = testing_support::BuildDir() / "snapshots";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(WritePngFile((folder / "build_joe_room.png").string(), image));
}

// A click with a tool in hand belongs to the tool, not to the offer under it: the broom,
// which the room takes for nothing, says what it is for, and the sofa on offer under the
// click opens no purchase popup behind that message.
TEST_F(BuildRoomInTheEngine, TheBroomInHandPutDownOnTheSofaOnOfferOpensNoPurchasePopup) {
  day_bot::FixedStepScope step(16);
  build_->UnlockTools();
  GetSettingsStore()->SetUserString("joe_visted", "1");  // no welcome over the room
  build_->EnterLocation();                               // the shop joins the room
  auto* tools = CastByTag<CToolsPanel>(GetSharedToolsPanel());
  ASSERT_NE(tools, nullptr);
  for (const auto& item : tools->GetTools().Items())
    if (item->GetName() == "broom:broom") item->BuyTool("buy");
  ASSERT_EQ(tools->GetTools().Places().size(), 1u);
  day_bot::Click(TPoint(950, 20));  // the shop's button
  ASSERT_TRUE(day_bot::FramesUntil([tools] { return tools->IsShown() && !tools->IsMoving(); }, 120));
  const TPoint rack = tools->GetTools().Places()[0]->GetPos();
  day_bot::Click(TPoint(tools->GetAbsRect().left + rack.x, tools->GetAbsRect().top + rack.y));
  day_bot::Frames(10);
  ASSERT_NE(build_->GetHand(), nullptr);
  CEntity* broom = build_->GetHand();
  ASSERT_EQ(broom->GetId(), "broom");

  auto* sofa = CastByTag<CBuyEntity>(build_->FindEntity("sofa"));
  ASSERT_NE(sofa, nullptr);
  ASSERT_EQ(sofa->GetValue("glow_effect"), "true");
  day_bot::Click(sofa->GetEntityPartPos());
  day_bot::Frames(30);
  EXPECT_EQ(CastByTag<TConfirm>(build_->GetModalEffect()), nullptr) << "the sofa's purchase popup opened";
  EXPECT_EQ(sofa->GetConfirm(), nullptr);
  EXPECT_EQ(broom->GetValue("told"), "true") << "the broom said nothing of what it is for";
  EXPECT_EQ(build_->Events().GetPending().type, "ModalText") << "no message opened";
  ResetBuildTools();
}
