// The demo quest's puzzle scenes in the started engine, reached through the room's
// arrows with scripted input: the dark cellar's torch follows the mouse until the light
// is switched on; a signpost button (a build room's, put in the room) opens one route
// help at a time, drawn; the fish tank on the room's floor opens the aquarium's close-up,
// whose magnet hangs on its thread, dives and carries a key home.

#include <gtest/gtest.h>

#include "engine/strings/flag_text.h"
#include "game/screens/dialogs/modal_text_message.h"
#include "game/world/button_entity.h"
#include "game/world/puzzles/aquarium.h"
#include "game/world/puzzles/dark_view.h"
#include "game/world/view_back.h"
#include "platform/runtime/clock.h"
#include "tests/play/uncle_quest_fixture.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

using UnclePuzzles = uncle_test::UncleInTheEngine;
// The key the magnet brings home goes into a stand-in list: the real panel has no card for it.
using UncleAquarium = uncle_test::UncleWithAStandInPanel;
using uncle_test::PixelAt;
using uncle_test::Send;

namespace {

bool IsBlack(uint32_t pixel) { return (pixel & 0xFFFFFFu) == 0; }

}  // namespace

TEST_F(UnclePuzzles, TheCellarIsDarkButForTheTorchThatFollowsTheMouseUntilTheLightIsOn) {
  Send(TInputEvent::MouseMove, 28, 355);  // the room's left arrow, under the window
  Send(TInputEvent::LeftDown, 28, 355);
  Send(TInputEvent::LeftUp, 28, 355);
  RunFramesUntil([&] { return quest_->GetCurrentView()->GetName() == "dark"; });
  RunFramesWhileSwitching();  // the animated switch ends
  auto* cellar = CastByTag<CDarkView>(quest_->GetCurrentView());
  ASSERT_NE(cellar, nullptr);

  // The lit window is 240 × 180 round the cursor; the torch fades it to black towards its
  // edges, so a point halfway out to a corner is still lit.
  Send(TInputEvent::MouseMove, 250, 400);
  RunEngineFrame();
  EXPECT_FALSE(IsBlack(PixelAt(250, 400)));
  EXPECT_FALSE(IsBlack(PixelAt(190, 360)));
  EXPECT_TRUE(IsBlack(PixelAt(600, 400))) << std::hex << PixelAt(600, 400);
  EXPECT_TRUE(IsBlack(PixelAt(250, 150)));

  Send(TInputEvent::MouseMove, 650, 450);
  RunEngineFrame();
  EXPECT_TRUE(IsBlack(PixelAt(190, 360)));
  EXPECT_FALSE(IsBlack(PixelAt(600, 400))) << std::hex << PixelAt(600, 400);

  // The switch by the door turns the light on: no lamp, no darkness.
  Send(TInputEvent::MouseMove, 924, 366);
  Send(TInputEvent::LeftDown, 924, 366);
  Send(TInputEvent::LeftUp, 924, 366);
  RunEngineFrame();
  EXPECT_EQ(cellar->GetLamp(), nullptr);
  EXPECT_FALSE(IsBlack(PixelAt(150, 330)));
  EXPECT_FALSE(IsBlack(PixelAt(600, 150)));
}

TEST_F(UnclePuzzles, ASignpostOpensOneRouteHelpSixtyPixelsAboveTheMiddle) {
  CButtonEntity* signpost = PutSignpostInTheRoom();
  ASSERT_NE(signpost, nullptr);
  EXPECT_FALSE(signpost->IsPickable());
  ASSERT_NE(signpost->GetButton(), nullptr);
  Send(TInputEvent::MouseMove, 816, 630);
  EXPECT_TRUE(signpost->GetButton()->IsHover());

  Send(TInputEvent::LeftDown, 816, 630);
  Send(TInputEvent::LeftUp, 816, 630);
  auto* fader = CastByTag<TWindowFader>(GetExclusiveWindow());
  ASSERT_NE(fader, nullptr);
  EXPECT_EQ(signpost->GetRouteHelp(), fader);
  TWindow* popup = fader->FindWindow("popup");
  ASSERT_NE(popup, nullptr);
  const TRect& at = popup->GetRect();
  EXPECT_EQ(at.top, (768 - (at.bottom - at.top)) / 2 - 60);
  // While it is open no second one stacks on it.
  signpost->Activate();
  EXPECT_EQ(GetExclusiveWindow(), fader);
  EXPECT_EQ(signpost->GetRouteHelp(), fader);

  // Closed by its "ok" button, the next click opens a new one.
  RunFramesUntil([&] { return fader->HasChildren(); });
  auto* message = dynamic_cast<CModalTextMessage*>(popup);
  ASSERT_NE(message, nullptr);
  const TRect& ok = message->GetAbsRect();
  // It shows: the cream card is drawn over the dimmed room, left of its lines.
  const TPoint card(ok.left + 20, ok.top + 66);
  RunFramesUntil([&] { return uncle_test::Near(PixelAt(card.x, card.y), 0xFFFFF3D6); });
  EXPECT_TRUE(uncle_test::Near(PixelAt(card.x, card.y), 0xFFFFF3D6)) << std::hex << PixelAt(card.x, card.y);
  EXPECT_EQ(ok.right - ok.left, 420);  // the message panel, wide enough for the three lines
  ASSERT_NE(message->FindButton("ok"), nullptr);
  const int okHeight = 64;  // the "ok" button set
  const TPoint okAt(ok.left + (ok.right - ok.left) / 2, ok.bottom - 24 - okHeight / 2);
  Send(TInputEvent::MouseMove, okAt.x, okAt.y);
  Send(TInputEvent::LeftDown, okAt.x, okAt.y);
  Send(TInputEvent::LeftUp, okAt.x, okAt.y);
  RunFramesUntil([&] { return !signpost->GetRouteHelp(); });
  EXPECT_EQ(signpost->GetRouteHelp(), nullptr);
  EXPECT_EQ(GetExclusiveWindow(), nullptr);
  Send(TInputEvent::LeftDown, 816, 630);
  Send(TInputEvent::LeftUp, 816, 630);
  EXPECT_NE(signpost->GetRouteHelp(), nullptr);
}

TEST_F(UncleAquarium, TheMagnetHangsDivesAndCarriesAKeyHome) {
  panel_.holds = panel_.takes = {"cup", "key_gold"};
  Send(TInputEvent::MouseMove, 185, 604);  // the fish tank on the room's floor
  Send(TInputEvent::LeftDown, 185, 604);
  Send(TInputEvent::LeftUp, 185, 604);
  RunFramesUntil([&] { return quest_->GetChildView() && quest_->GetViewBack()->IsAttached(); });
  auto* tank = dynamic_cast<CAquarium*>(quest_->GetChildView());
  ASSERT_NE(tank, nullptr);
  ASSERT_TRUE(quest_->GetViewBack()->IsAttached());
  // The close-up's own points on the screen, inside its frame.
  const auto at = [tank](int x, int y) { return tank->ToScreenPoint(TPoint(x, y)); };
  ASSERT_TRUE(tank->IsPlayable());
  ASSERT_EQ(tank->Fish().size(), 3u);
  for (const char* fish : {"fish_a", "fish_b", "fish_c"}) quest_->DeleteObj(fish);  // none bites the thread

  // The magnet thread, as the quest panel hands it over, used in the water.
  auto* thread = new CEntity("magnetthread", TBatchImage(nullptr, "", 0, 0, 4, 4), tank);
  thread->SetState(kEntityInHand);
  quest_->TakeIntoHand(thread);
  Send(TInputEvent::MouseMove, at(302, 300).x, at(302, 300).y);
  Send(TInputEvent::LeftDown, at(302, 300).x, at(302, 300).y);
  Send(TInputEvent::LeftUp, at(302, 300).x, at(302, 300).y);
  ASSERT_TRUE(tank->IsInited());
  EXPECT_EQ(quest_->GetHand(), nullptr);
  EXPECT_EQ(tank->MagnetX(), 302.0f);
  RunEngineFrame();
  RunEngineFrame();
  const uint32_t tomato = 0xFFE4572E, chocolate = 0xFF5B3A29;
  const TPoint magnet = at(288, 208), line = at(302, 150), beside = at(330, 150);
  EXPECT_TRUE(uncle_test::Near(PixelAt(magnet.x, magnet.y), tomato)) << std::hex << PixelAt(magnet.x, magnet.y);
  EXPECT_TRUE(uncle_test::Near(PixelAt(line.x, line.y), chocolate)) << std::hex << PixelAt(line.x, line.y);
  EXPECT_FALSE(uncle_test::Near(PixelAt(beside.x, beside.y), chocolate));

  // A click with an empty hand dives; the key sticks and goes home above the ready line.
  Send(TInputEvent::LeftDown, at(302, 300).x, at(302, 300).y);
  Send(TInputEvent::LeftUp, at(302, 300).x, at(302, 300).y);
  EXPECT_TRUE(tank->IsGoingDown());
  CEntity* key = Entity("key_gold");
  ASSERT_NE(key, nullptr);
  bool caught = false;
  for (int i = 0; i < 200 && key->GetLocation() != kEntityInPanel; ++i) {
    GetRenderDevice()->previousTime = MonotonicMs() - 50;  // frames of 50 ms
    RunEngineFrame();
    caught = caught || FlagFromText(key->GetValue("catched"), false);
  }
  EXPECT_TRUE(caught);
  EXPECT_EQ(key->GetLocation(), kEntityInPanel);
  EXPECT_FALSE(tank->IsGoingDown());
}
