// The demo room in the started engine: the quest "uncle" opened by the window manager,
// input records handed to the program's input hook as the platform delivers them. The
// mug is taken from the shelf, follows the mouse, goes on the tray (the tray's Apply,
// the mug's Put) and stays there once its card is done.

#include <gtest/gtest.h>

#include "engine/xml/xml_node.h"
#include "tests/play/uncle_quest_fixture.h"

// The tray moves the real panel on to its next stage, which has no card for the mug:
// the stand-in list keeps one.
using RoomInTheEngine = uncle_test::UncleWithAStandInPanel;
using uncle_test::Near;
using uncle_test::PixelAt;
using uncle_test::Send;

TEST_F(RoomInTheEngine, TakeTheMugAndPutItOnTheTrayWhereItStays) {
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
  CQuest reloaded;
  reloaded.SetName("uncle");
  reloaded.LoadQuestElement(copy);
  auto* savedCup = CastByTag<CEntity>(reloaded.FindEntity("cup"));
  ASSERT_NE(savedCup, nullptr);
  EXPECT_EQ(savedCup->GetValue("on_tray"), "true");

  // Its card is done: a click on the mug on the tray leaves it there.
  Send(TInputEvent::LeftDown, 640, 580);
  Send(TInputEvent::LeftUp, 640, 580);
  EXPECT_EQ(quest_->GetHand(), nullptr);
  EXPECT_EQ(cup->GetLocation(), kEntityInView);
  EXPECT_EQ(cup->ModelCentre(), tray->ModelCentre());
}
