// The demo room in the started engine: the quest "uncle" opened by the window manager,
// input records handed to the program's input hook as the platform delivers them. The
// mug is taken from the shelf, follows the mouse, goes on the tray (the tray's Apply,
// the mug's Put), is taken again and sent home by a right click.

#include <gtest/gtest.h>

#include "engine/app/engine_frame.h"
#include "engine/app/input_event.h"
#include "engine/render/render_device.h"
#include "engine/xml/xml_node.h"
#include "game/map/start_up.h"
#include "game/quest/quest.h"
#include "platform/render/gpu_device.h"
#include "tests/map/game_start_fixture.h"
#include "tests/map/screen_input.h"
#include "tests/world/fake_panels.h"

namespace {

using screen_input::Near;
using screen_input::PixelAt;
using screen_input::Send;

class RoomInTheEngine : public GameStart {
 protected:
  void SetUp() override {
    Start(1920, 1080);  // windowed 1024×768: screen pixels are logical pixels
    const std::vector<TWindow*> opened = TopLevelWindows();
    for (TWindow* window : opened) CloseWindow(window);
    quest_ = new CQuest("uncle");
    ASSERT_TRUE(quest_->LoadQuest());
    quest_->SetQuestPanel(nullptr, &panel_);
    panel_.holds = panel_.takes = {"cup"};
    OpenWindow(quest_);
    RunEngineFrame();
  }
  void TearDown() override {
    quest_->SetQuestPanel(nullptr, nullptr);
    for (CEntity* kept : panel_.kept) delete kept;  // the panel's places hold them
    panel_.kept.clear();
    GameStart::TearDown();
  }
  CEntity* Entity(const std::string& id) { return CastByTag<CEntity>(quest_->FindEntity(id)); }

  CQuest* quest_ = nullptr;
  world_test::FakeCollectPanel panel_;
};

}  // namespace

TEST_F(RoomInTheEngine, TakeTheMugPutItOnTheTrayAndSendItHome) {
  CEntity* cup = Entity("cup");
  CEntity* tray = Entity("tray");
  ASSERT_TRUE(cup && tray);
  const uint32_t mustard = 0xFFF3A712;
  EXPECT_TRUE(Near(PixelAt(888, 236), mustard)) << std::hex << PixelAt(888, 236);  // on the shelf
  Send(TInputEvent::MouseMove, 888, 230);
  Send(TInputEvent::LeftDown, 888, 230);
  Send(TInputEvent::LeftUp, 888, 230);
  ASSERT_EQ(quest_->GetHand(), cup);
  Send(TInputEvent::MouseMove, 300, 200);
  EXPECT_EQ(cup->GetPosition(), TPoint(300 - 28, 200 - 24));

  Send(TInputEvent::MouseMove, 640, 580);
  Send(TInputEvent::LeftDown, 640, 580);
  Send(TInputEvent::LeftUp, 640, 580);
  EXPECT_EQ(quest_->GetHand(), nullptr);
  EXPECT_EQ(cup->GetValue("on_tray"), "true");
  EXPECT_EQ(cup->ModelCentre(), tray->ModelCentre());
  EXPECT_TRUE(Near(PixelAt(640, 580), mustard)) << std::hex << PixelAt(640, 580);  // on the tray
  EXPECT_FALSE(Near(PixelAt(888, 236), mustard)) << std::hex << PixelAt(888, 236);

  TXmlNode saved("QUEST");
  quest_->GetCurrentView()->SaveView(*saved.AddChild("VIEW"));
  const std::vector<uint8_t> bytes = saved.CopyOut();
  TXmlNode copy;
  copy.Attach(bytes.data(), bytes.size());
  CQuest reloaded("uncle");
  reloaded.LoadQuestElement(copy);
  auto* savedCup = CastByTag<CEntity>(reloaded.FindEntity("cup"));
  ASSERT_NE(savedCup, nullptr);
  EXPECT_EQ(savedCup->GetValue("on_tray"), "true");

  Send(TInputEvent::LeftDown, 640, 580);
  ASSERT_EQ(quest_->GetHand(), cup);
  Send(TInputEvent::RightDown, 640, 580);
  EXPECT_EQ(quest_->GetHand(), nullptr);
  EXPECT_EQ(cup->GetLocation(), kEntityInPanel);
}
