// The demo location's views in the started engine: the quest "uncle" opened by the
// window manager, input records handed to the program's input hook frame by frame. The
// player walks through the arrows to the hall and back, opens the cupboard and takes the
// candle from it, then mends the chair in the close-up "create_chair": the frame fades in,
// both parts are taken, turned upright with right clicks and put in place, and the
// view's "OnSkip" mends the chair and closes the frame. The saved quest keeps it. The
// close-up stays open under clicks beside it, on its border's corner too; its skip button
// answers clicks on its face (the word beside the button does not); the brush and the
// broom go back onto their spots with a right click as with a click there; and an exit
// arrow's cursor does not outlive its room.

#include <gtest/gtest.h>

#include <chrono>

#include "engine/app/engine_frame.h"
#include "engine/app/input_event.h"
#include "engine/xml/xml_node.h"
#include "game/quest/quest.h"
#include "game/world/construct_view.h"
#include "game/world/container.h"
#include "game/world/effects/quest_hint_effect.h"
#include "game/world/hint_button3.h"
#include "game/world/rotable_entity.h"
#include "game/world/view_back.h"
#include "platform/render/gpu_device.h"
#include "tests/support/game/quest_engine_fixture.h"
#include "ui/cursors.h"
#include "ui/window_manager.h"

namespace {

class UncleViewsInTheEngine : public QuestInTheEngine {
 protected:
  void SetUp() override {
    OpenQuest("uncle");
    OpenWindow(quest_);
    RunEngineFrame();
  }
  // Frames until the view switch has ended.
  void RunSwitch() {
    RunFramesWhileSwitching();
    ASSERT_FALSE(GetSwitchingFlag());
    RunEngineFrame();
  }
  std::string Current() const { return quest_->GetCurrentView() ? quest_->GetCurrentView()->GetName() : ""; }
  // From the first room into the hall, then a click on the broken chair opens its close-up.
  void OpenTheChairCloseUp(CView** bench, CContainer** chair) {
    Click(990, 384);
    RunSwitch();
    ASSERT_EQ(Current(), "hall");
    Click(731, 585);  // the broken chair
    CViewBack* frame = quest_->GetViewBack();
    RunFramesUntil([&] { return frame->IsAttached(); });
    ASSERT_TRUE(frame->IsAttached());
    *bench = quest_->GetView("create_chair");
    *chair = CastByTag<CContainer>(quest_->FindEntity("chair"));
    ASSERT_TRUE(*bench && *chair);
  }
  // Takes the part lying with its centre at (x, y), turns it upright and puts it home.
  void Assemble(const std::string& id, TPoint lying, TPoint home) {
    Click(lying.x, lying.y);
    auto* part = CastByTag<CRotableEntity>(quest_->GetHand());
    ASSERT_NE(part, nullptr) << id;
    ASSERT_EQ(part->GetId(), id);
    for (int turns = (360 - part->GetAngle()) / 90 % 4; turns > 0; --turns) {
      Send(TInputEvent::RightDown, home.x, home.y);
      RunEngineFrame();
    }
    EXPECT_EQ(part->GetAngle(), 0) << id;
    Click(home.x, home.y);
    EXPECT_EQ(quest_->GetHand(), nullptr) << id;
    EXPECT_EQ(part->GetValue("placed"), "true") << id;
  }
};

}  // namespace

TEST_F(UncleViewsInTheEngine, ThroughTheHallToTheChairCloseUpAndBackWithTheChairMended) {
  ASSERT_EQ(Current(), "room");
  Click(990, 384);  // the room's right edge
  RunSwitch();
  ASSERT_EQ(Current(), "hall");
  Click(30, 384);  // the hall's left edge
  RunSwitch();
  ASSERT_EQ(Current(), "room");
  Click(990, 384);
  RunSwitch();
  ASSERT_EQ(Current(), "hall");

  auto* cupboard = CastByTag<CEntity>(quest_->FindEntity("cupboard"));
  ASSERT_NE(cupboard, nullptr);
  Click(200, 420);
  EXPECT_EQ(cupboard->GetValue("opened"), "true");
  Click(266, 424);  // the candle on the lower shelf
  EXPECT_EQ(quest_->FindEntity("candle"), nullptr);
  EXPECT_NE(quest_->FindEntity("book"), nullptr);

  Click(731, 585);  // the broken chair
  CViewBack* frame = quest_->GetViewBack();
  ASSERT_EQ(quest_->GetChildView(), quest_->GetView("create_chair"));
  // (222, 326) shows the workbench's pegboard once the close-up is in place.
  const uint32_t pegboard = 0xFFE9D9B8;
  bool sawMidFade = false;
  for (const auto giveUp = GiveUpTime(); !frame->IsAttached() && std::chrono::steady_clock::now() < giveUp;) {
    const float level = frame->GetFrameAnimator().GetHandleFloat("trans.h");
    // The picture drawn lags the level a little: judged while well short of full.
    if (level > 0.0f && level < 0.7f) {
      sawMidFade = true;
      EXPECT_FALSE(Near(PixelAt(222, 326), pegboard)) << std::hex << PixelAt(222, 326);
    }
    RunEngineFrame();
  }
  EXPECT_TRUE(sawMidFade);
  ASSERT_TRUE(frame->IsAttached());
  RunEngineFrame();
  EXPECT_TRUE(Near(PixelAt(222, 326), pegboard)) << std::hex << PixelAt(222, 326);

  // The view's top-left corner is (112, 26); the parts lie on the bench.
  Assemble("seat", TPoint(112 + 140, 26 + 490), TPoint(112 + 400, 26 + 296));
  Assemble("backrest", TPoint(112 + 670, 26 + 500), TPoint(112 + 400, 26 + 200));
  auto* closeUp = CastByTag<CConstruct>(quest_->GetView("create_chair"));
  RunFramesUntil([&] { return !quest_->GetChildView(); });
  EXPECT_TRUE(closeUp->IsDone());
  EXPECT_EQ(quest_->GetChildView(), nullptr);
  EXPECT_EQ(frame->GetParent(), nullptr);
  EXPECT_EQ(quest_->FindEntity("chair_pile")->GetValue("fixed"), "true");

  TXmlNode saved("QUEST");
  quest_->SaveQuest(saved);
  const std::vector<uint8_t> bytes = saved.CopyOut();
  TXmlNode copy;
  copy.Attach(bytes.data(), bytes.size());
  CQuest reloaded;
  reloaded.SetName("uncle");
  reloaded.LoadQuestElement(copy);
  auto* savedCloseUp = CastByTag<CConstruct>(reloaded.GetView("create_chair"));
  ASSERT_NE(savedCloseUp, nullptr);
  EXPECT_TRUE(savedCloseUp->IsDone());
  ASSERT_NE(reloaded.FindEntity("chair_pile"), nullptr);
  EXPECT_EQ(reloaded.FindEntity("chair_pile")->GetValue("fixed"), "true");
  EXPECT_EQ(reloaded.FindEntity("candle"), nullptr);
}

TEST_F(UncleViewsInTheEngine, TheChairCloseUpStaysOpenBesideItAndSkipsByAClickOnTheWordSkip) {
  Click(990, 384);
  RunSwitch();
  ASSERT_EQ(Current(), "hall");
  CViewBack* frame = quest_->GetViewBack();
  Click(731, 585);  // the broken chair
  ASSERT_EQ(quest_->GetChildView(), quest_->GetView("create_chair"));
  RunFramesUntil([&] { return frame->IsAttached(); });
  ASSERT_TRUE(frame->IsAttached());
  Click(600, 40);  // beside the close-up: this one stays
  EXPECT_FALSE(frame->IsHiding());
  Click(888, 44);  // the border's corner: still beside it
  EXPECT_FALSE(frame->IsHiding());
  EXPECT_NE(quest_->FindEntity("chair_pile")->GetValue("fixed"), "true");

  RunFramesUntil([&] { return frame->IsAttached() && frame->GetSkipButton()->IsStateOff(); });
  ASSERT_TRUE(frame->IsAttached());
  Click(470, 100);  // the word "Skip" under the button's face, on the same tab
  EXPECT_EQ(quest_->FindEntity("chair_pile")->GetValue("fixed"), "true");
  RunFramesUntil([&] { return !quest_->GetChildView(); });
  EXPECT_EQ(quest_->GetChildView(), nullptr);
}

// The brush and the broom have no card in the quest panel and a plain quest has no tools
// panel: each goes back onto its spot on a click there, and on a right click, which the
// quest's script sees within a few frames. While one is held the exit arrows take no
// clicks; taking the mug sends it home first.
TEST_F(UncleViewsInTheEngine, TheBrushAndTheBroomGoBackOntoTheirSpotsOnARightClick) {
  ASSERT_EQ(Current(), "room");
  auto* brush = CastByTag<CEntity>(quest_->FindEntity("brush"));
  auto* broom = CastByTag<CEntity>(quest_->FindEntity("broom"));
  ASSERT_TRUE(brush && broom);
  const TPoint brushSpot = brush->GetPosition(), broomSpot = broom->GetPosition();
  Click(52, 614);
  ASSERT_EQ(quest_->GetHand(), brush);
  Click(990, 384);  // the room's right edge, with the brush in the hand
  EXPECT_FALSE(GetSwitchingFlag());
  EXPECT_EQ(Current(), "room");
  EXPECT_EQ(quest_->GetHand(), brush);

  Send(TInputEvent::MouseMove, 700, 300);
  Send(TInputEvent::RightDown, 700, 300);
  RunFramesUntil([&] { return quest_->GetHand() == nullptr; });
  EXPECT_EQ(quest_->GetHand(), nullptr);
  EXPECT_EQ(brush->GetLocation(), kEntityInView);
  EXPECT_EQ(brush->GetPosition(), brushSpot);
  EXPECT_EQ(quest_->GetView("room")->FindEntity("brush"), brush);

  // The broom's spot is under its picture: a click there, a right click, or taking the
  // mug each put it back where it stood.
  Click(84, 474);
  ASSERT_EQ(quest_->GetHand(), broom);
  Send(TInputEvent::MouseMove, 640, 420);
  Click(84, 474);
  EXPECT_EQ(quest_->GetHand(), nullptr);
  EXPECT_EQ(broom->GetPosition(), broomSpot);
  Click(84, 474);
  ASSERT_EQ(quest_->GetHand(), broom);
  Send(TInputEvent::MouseMove, 640, 420);
  Send(TInputEvent::RightDown, 640, 420);
  RunFramesUntil([&] { return quest_->GetHand() == nullptr; });
  EXPECT_EQ(quest_->GetHand(), nullptr);
  EXPECT_EQ(broom->GetPosition(), broomSpot);
  Click(84, 474);
  ASSERT_EQ(quest_->GetHand(), broom);
  Click(888, 230);  // the mug on its shelf
  ASSERT_NE(quest_->GetHand(), nullptr);
  EXPECT_EQ(quest_->GetHand()->GetId(), "cup");
  EXPECT_EQ(broom->GetLocation(), kEntityInView);
  EXPECT_EQ(broom->GetPosition(), broomSpot);
  Send(TInputEvent::RightDown, 640, 420);  // the mug to its card
  EXPECT_EQ(quest_->GetHand(), nullptr);

  Click(990, 384);
  RunSwitch();
  EXPECT_EQ(Current(), "hall");
}

// The room's right way shows its cursor (the hand, its sign being the way's arrow); once
// the hall is on screen the cursor is the hall's own at once, with the pointer not moved.
TEST_F(UncleViewsInTheEngine, TheExitArrowsCursorGoesWithTheRoomItLeadsFrom) {
  Send(TInputEvent::MouseMove, 990, 384);
  EXPECT_EQ(GetCursor(), "hand");
  Send(TInputEvent::LeftDown, 990, 384);
  Send(TInputEvent::LeftUp, 990, 384);
  RunSwitch();
  ASSERT_EQ(Current(), "hall");
  EXPECT_EQ(GetCursor(), "default");
}

// A part at the wrong angle dropped on its place is refused and stays in the hand; upright,
// the same click puts it home: its picture lies on its place, not beside it.
TEST_F(UncleViewsInTheEngine, APartIsRefusedAtTheWrongAngleAndLandsOnItsPlaceUpright) {
  CView* bench = nullptr;
  CContainer* chair = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenTheChairCloseUp(&bench, &chair));

  struct Part {
    const char* id;
    TPoint lying;  // where it lies on the bench, in the close-up
  };
  for (const Part& p : {Part{"seat", TPoint(140, 490)}, Part{"backrest", TPoint(670, 500)}}) {
    SCOPED_TRACE(p.id);
    const TBatchImage* place = bench->GetLayer(p.id);
    ASSERT_NE(place, nullptr);
    const TPoint homeCentre(place->x + place->width / 2, place->y + place->height / 2);
    const TPoint home = bench->ToScreenPoint(homeCentre), lying = bench->ToScreenPoint(p.lying);
    Click(lying.x, lying.y);
    auto* part = CastByTag<CRotableEntity>(quest_->GetHand());
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->GetId(), p.id);
    Send(TInputEvent::MouseMove, home.x, home.y);
    while (part->GetAngle() != 90) {
      Send(TInputEvent::RightDown, home.x, home.y);
      RunEngineFrame();
    }
    Click(home.x, home.y);
    EXPECT_EQ(quest_->GetHand(), part);
    EXPECT_NE(part->GetValue("placed"), "true");
    EXPECT_EQ(chair->FindChild(p.id), nullptr);

    // Turned in the hand, nothing here takes it: the hint marks no place in its stead.
    EXPECT_FALSE(quest_->ShowHintArrow());
    for (CBaseEffect* effect : quest_->Effects().Live())
      if (auto* marker = CastByTag<CQuestHintEffect>(effect); marker && !marker->IsFinished()) {
        ADD_FAILURE() << "a marker at " << marker->GetPoint().x << ", " << marker->GetPoint().y;
        marker->SetFinished();
      }
    ASSERT_EQ(quest_->GetHand(), part);

    while (part->GetAngle() != 0) {
      Send(TInputEvent::RightDown, home.x, home.y);
      RunEngineFrame();
    }
    // Upright in the hand, the hint marks its own place.
    quest_->ShowHintArrow();
    std::vector<TPoint> marked;
    for (CBaseEffect* effect : quest_->Effects().Live())
      if (auto* marker = CastByTag<CQuestHintEffect>(effect); marker && !marker->IsFinished()) {
        marked.push_back(marker->GetPoint());
        marker->SetFinished();
      }
    EXPECT_EQ(marked, std::vector<TPoint>{home});
    RunEngineFrame();
    if (quest_->GetHand() != part) part->TakeToHand();
    Send(TInputEvent::MouseMove, home.x, home.y);
    Click(home.x, home.y);
    EXPECT_EQ(quest_->GetHand(), nullptr);
    EXPECT_EQ(part->GetValue("placed"), "true");
    EXPECT_EQ(chair->FindChild(p.id), part);
    EXPECT_EQ(part->ModelCentre(), homeCentre);
    EXPECT_EQ(part->GetEntityPartPos(), homeCentre);
  }
}

// A player's clicks over the chair: the frame stays on the bench under a click, and a part
// clicked anywhere over a place that does not take it (another part's place, or its own
// at the wrong angle, away from the place's very centre) stays in the hand instead of
// being left lying over the frame as if it were placed. Upright on its centre it goes in.
TEST_F(UncleViewsInTheEngine, OverTheChairAPartThatDoesNotFitStaysInTheHand) {
  CView* bench = nullptr;
  CContainer* chair = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenTheChairCloseUp(&bench, &chair));
  auto screen = [&](int32_t x, int32_t y) { return bench->ToScreenPoint(TPoint(x, y)); };

  const TPoint chairAt = chair->GetEntityPartPos();
  const TPoint post = screen(322, 330);  // the frame's left post
  Click(post.x, post.y);
  RunEngineFrame();
  EXPECT_EQ(quest_->GetHand(), nullptr);
  Send(TInputEvent::MouseMove, post.x + 200, post.y - 100);
  RunEngineFrame();
  EXPECT_EQ(chair->GetEntityPartPos(), chairAt);

  auto turnTo = [&](CRotableEntity* part, int32_t angle, TPoint at) {
    for (int turns = 0; part->GetAngle() != angle && turns < 4; ++turns) {
      Send(TInputEvent::RightDown, at.x, at.y);
      RunEngineFrame();
    }
    ASSERT_EQ(part->GetAngle(), angle);
  };
  struct Try {
    const char* what;
    int32_t angle;
    TPoint at;  // in the close-up
  };
  struct Part {
    const char* id;
    TPoint lying;
    std::vector<Try> tries;
  };
  const std::vector<Part> parts = {
      {"backrest",
       TPoint(670, 500),
       {{"upright on the seat's place", 0, TPoint(340, 310)}, {"turned on its own place", 90, TPoint(450, 170)}}},
      {"seat", TPoint(140, 490), {{"turned on its own place", 90, TPoint(460, 306)}}},
  };
  for (const Part& p : parts) {
    SCOPED_TRACE(p.id);
    const TPoint lying = screen(p.lying.x, p.lying.y);
    Click(lying.x, lying.y);
    RunEngineFrame();
    auto* part = CastByTag<CRotableEntity>(quest_->GetHand());
    ASSERT_NE(part, nullptr);
    ASSERT_EQ(part->GetId(), p.id);
    for (const Try& t : p.tries) {
      SCOPED_TRACE(t.what);
      const TPoint at = screen(t.at.x, t.at.y);
      Send(TInputEvent::MouseMove, at.x, at.y);
      RunEngineFrame();
      turnTo(part, t.angle, at);
      Click(at.x, at.y);
      RunEngineFrame();
      EXPECT_EQ(quest_->GetHand(), part);
      EXPECT_NE(part->GetValue("placed"), "true");
      if (quest_->GetHand() != part) part->TakeToHand();
    }
    const TBatchImage* place = bench->GetLayer(p.id);
    ASSERT_NE(place, nullptr);
    const TPoint home = screen(place->x + place->width / 2, place->y + place->height / 2);
    Send(TInputEvent::MouseMove, home.x, home.y);
    RunEngineFrame();
    turnTo(part, 0, home);
    Click(home.x, home.y);
    RunEngineFrame();
    EXPECT_EQ(quest_->GetHand(), nullptr);
    EXPECT_EQ(part->GetValue("placed"), "true");
  }
}
