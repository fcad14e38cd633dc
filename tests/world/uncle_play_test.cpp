// The demo room played through the window tree: the mug is taken from the shelf (it
// tilts and follows the mouse), put on the tray (the tray's Apply, the mug's Put), taken
// again and sent home with a right click; pixels and the saved room are checked.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/input_event.h"
#include "engine/xml/xml_node.h"
#include "tests/support/test_support.h"
#include "tests/world/fake_panels.h"
#include "ui/cursors.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

class UnclePlay : public anim_test::ReadbackTest {
 protected:
  void SetUp() override {
    ReadbackTest::SetUp();
    if (IsSkipped()) return;
    std::filesystem::create_directory_symlink(testing_support::SourceDir() / "assets", Assets().Root() / "assets");
    quest_ = std::make_unique<CQuestHost>("uncle");
    ASSERT_TRUE(quest_->LoadQuest());
    panel_ = std::make_unique<world_test::FakeCollectPanel>();
    quest_->SetQuestPanel(nullptr, panel_.get());
    panel_->holds = panel_->takes = {"cup"};
    for (int i = 0; i < 2; ++i) quest_->UpdateTree(0.02f);
  }
  void TearDown() override {
    quest_->Effects().DeleteAll();
    quest_->SetQuestPanel(nullptr, nullptr);
    panel_.reset();  // deletes the mug it keeps while the room is still there
    quest_.reset();
    ReadbackTest::TearDown();
  }
  // One input record through the quest's window tree, as the manager delivers it.
  void Send(int32_t type, int32_t x, int32_t y) {
    TInputEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    if (type == TInputEvent::MouseMove) StoreCursorPosition(x, y);
    quest_->RouteEvent(event);
    quest_->UpdateTree(0.02f);
  }
  CEntity* Entity(const std::string& id) { return CastByTag<CEntity>(quest_->FindEntity(id)); }
  uint32_t PixelAt(int x, int y) {
    const std::vector<uint32_t> pixels = DrawInto(kWidth, kHeight, [&] { quest_->DrawTree(); });
    return pixels[static_cast<size_t>(y) * kWidth + x] | 0xFF000000u;
  }

  std::unique_ptr<world_test::FakeCollectPanel> panel_;
  std::unique_ptr<CQuestHost> quest_;
};

bool Near(uint32_t argb, uint32_t expected) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((argb >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > 16)
      return false;
  return true;
}

}  // namespace

TEST_F(UnclePlay, TheMugGoesFromTheShelfToTheTrayAndARightClickSendsItHome) {
  CEntity* cup = Entity("cup");
  CEntity* tray = Entity("tray");
  ASSERT_TRUE(cup && tray && quest_->FindEntity("cup_shad"));
  const uint32_t mustard = 0xFFF3A712;
  EXPECT_TRUE(Near(PixelAt(888, 236), mustard)) << std::hex << PixelAt(888, 236);  // on the shelf

  Send(TInputEvent::MouseMove, 888, 230);
  Send(TInputEvent::LeftDown, 888, 230);
  Send(TInputEvent::LeftUp, 888, 230);
  ASSERT_EQ(quest_->GetHand(), cup);
  EXPECT_EQ(cup->GetModel()->name, "cup_c");  // tilted in the hand
  Send(TInputEvent::MouseMove, 300, 200);
  EXPECT_EQ(cup->GetPosition(), TPoint(300 - 28, 200 - 24));  // it follows the mouse

  Send(TInputEvent::MouseMove, 640, 580);
  Send(TInputEvent::LeftDown, 640, 580);  // on the tray: its Apply takes the mug, the mug's Put runs
  Send(TInputEvent::LeftUp, 640, 580);
  EXPECT_EQ(quest_->GetHand(), nullptr);
  EXPECT_EQ(cup->GetValue("on_tray"), "true");
  EXPECT_EQ(cup->ModelCentre(), tray->ModelCentre());
  EXPECT_TRUE(Near(PixelAt(640, 580), mustard)) << std::hex << PixelAt(640, 580);

  TXmlNode saved("QUEST");
  quest_->SaveQuest(saved);
  const std::vector<uint8_t> bytes = saved.CopyOut();
  TXmlNode copy;
  copy.Attach(bytes.data(), bytes.size());
  CQuestHost reloaded("uncle");
  reloaded.LoadQuestElement(copy);
  auto* savedCup = CastByTag<CEntity>(reloaded.FindEntity("cup"));
  ASSERT_NE(savedCup, nullptr);
  EXPECT_EQ(savedCup->GetValue("on_tray"), "true");
  EXPECT_EQ(savedCup->ModelCentre(), tray->ModelCentre());

  Send(TInputEvent::LeftDown, 640, 580);  // taken again
  ASSERT_EQ(quest_->GetHand(), cup);
  Send(TInputEvent::RightDown, 640, 580);  // and home
  EXPECT_EQ(quest_->GetHand(), nullptr);
  EXPECT_EQ(cup->GetLocation(), kEntityInPanel);
}
