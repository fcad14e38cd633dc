// The sliding panel, the quest and build panels and their buttons: the press through
// transparent pixels, slides that ignore requests while moving, the cursor over the
// panel, the hint button's refusals, commands and the money counter.

#include <gtest/gtest.h>

#include <string>

#include "engine/settings/game_progress.h"
#include "game/quest/panel/build_panel.h"
#include "game/quest/panel/hint_button2.h"
#include "game/world/entity.h"
#include "tests/quest/panel_fixture.h"
#include "anim/models/text_model.h"
#include "anim/core/animation.h"
#include "ui/cursors.h"

namespace {

using quest_test::PanelTest;
using quest_test::SmallEntity;

void RunUntilStill(IPanel& panel) {
  for (int step = 0; step < 200 && panel.IsMoving(); ++step) panel.Update(0.02f);
}

TEST_F(PanelTest, APressOnATransparentPixelGoesOnToTheWindowsBelow) {
  LoadPanelLocation(SmallEntity("mug"),
                    R"(<PANEL><TASK id="1"><PLACE id="t"><ITEM entity="mug" model="room.small"/></PLACE></TASK></PANEL>)");
  IPanel& panel = Panel();
  EXPECT_EQ(panel.GetRect().top, 646);
  EXPECT_EQ(panel.GetRect().bottom, 768);
  EXPECT_FALSE(panel.HitTestBack(TPoint(500, 3)));  // the band above the strip
  EXPECT_TRUE(panel.HitTestBack(TPoint(500, 60)));
  // The held mug goes home when a press lands on the list's free part, but only where
  // the strip is opaque: above it the press belongs to the scene.
  CEntity* mug = Entity("mug");
  ASSERT_NE(mug, nullptr);
  mug->TakeToHand();
  ASSERT_EQ(Quest().GetHand(), mug);
  EXPECT_FALSE(panel.OnMouseDown(TPoint(500, 3)));
  EXPECT_EQ(Quest().GetHand(), mug);
  EXPECT_TRUE(panel.OnMouseDown(TPoint(800, 60)));
  EXPECT_EQ(Quest().GetHand(), nullptr);
}

TEST_F(PanelTest, ASecondMoveInOrAHideDuringTheSlideIsIgnored) {
  LoadPanelLocation("", "");
  IPanel& panel = Panel();
  ASSERT_TRUE(panel.CanSlide());
  panel.Hide();
  EXPECT_FALSE(panel.IsShown());
  panel.MoveIn();  // dropped: "hide" runs
  EXPECT_FALSE(panel.IsShown());
  RunUntilStill(panel);
  EXPECT_EQ(panel.GetRect().top, 768);

  panel.MoveIn();
  EXPECT_TRUE(panel.IsMoving());
  EXPECT_TRUE(panel.IsShown());
  EXPECT_GT(panel.GetRect().top, 646);  // it starts one panel height below its place
  panel.Hide();  // dropped
  EXPECT_TRUE(panel.IsShown());
  RunUntilStill(panel);
  EXPECT_EQ(panel.GetRect().top, 646);
  EXPECT_EQ(panel.GetRect().bottom, 768);
}

TEST_F(PanelTest, TheHeldEntityFollowsTheMouseWithItsCursor) {
  Assets().Write("assets/cursor/c.xml", "<ANIMATOR><ANIMATION name=\"default\"/></ANIMATOR>");
  InitCursors();
  for (const char* name : {"default", "hand"}) LoadCursor("cursor/c.xml", name);
  LoadPanelLocation(SmallEntity("mug"), "");
  IPanel& panel = Panel();
  struct TCase {
    const char* value;  // the mug's "cursor"; null: empty hand
    const char* before;
    const char* after;
    bool answer;
  } cases[] = {
      {"hand", "default", "hand", true},    {"default", "hand", "default", false},
      {"", "hand", "default", false},       {"default", "none", "none", false},
      {nullptr, "none", "none", false},     {nullptr, "hand", "default", false},
  };
  CEntity* mug = Entity("mug");
  ASSERT_NE(mug, nullptr);
  mug->TakeToHand();
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.value ? c.value : "(empty hand)") + " over " + c.before);
    if (!c.value && Quest().GetHand()) Quest().ReleaseHand();
    if (c.value) mug->SetValue("cursor", c.value);
    SetCursor(c.before);
    EXPECT_EQ(panel.OnMouseMove(TPoint(300, 50)), c.answer);
    EXPECT_EQ(GetCursor(), c.after);
  }
  // The held entity's centre follows the point on the screen.
  mug->TakeToHand();
  panel.OnMouseMove(TPoint(300, 50));
  const TPoint first = mug->GetPosition();
  panel.OnMouseMove(TPoint(400, 60));
  EXPECT_EQ(mug->GetPosition().x - first.x, 100);
  EXPECT_EQ(mug->GetPosition().y - first.y, 10);
}

TEST_F(PanelTest, TheHintButtonRefusesWhileBusySwallowsWhenLockedAndNodsOnlyInTheBuild) {
  auto* quest = new quest_test::CCommandQuest;
  quest->SetName("panel");
  std::unique_ptr<CQuest> owner(quest);
  CQuestPanel questPanel(quest);
  CBuildPanel buildPanel(quest);
  for (IPanel* panel : {static_cast<IPanel*>(&questPanel), static_cast<IPanel*>(&buildPanel)}) {
    CHintButton2* hint = static_cast<CQuestPanel*>(panel)->GetHintButton();
    ASSERT_NE(hint, nullptr);
    const bool build = panel == &buildPanel;
    SCOPED_TRACE(build ? "build panel" : "quest panel");
    quest->commands.clear();
    const TPoint on(950, 40), off(10, 40);
    EXPECT_FALSE(hint->OnMouseUp(off));
    ASSERT_TRUE(hint->IsIdle());
    EXPECT_TRUE(hint->OnMouseUp(on));
    EXPECT_EQ(quest->commands, std::vector<std::string>{"hint"});
    // The build panel's button nods and is busy for a while; the quest panel's is not.
    EXPECT_EQ(hint->IsIdle(), !build);
    EXPECT_EQ(hint->GetAnimator().GetCurrentAnimationName(), build ? "down_hint" : "on_mouse_up");
    if (build) {
      EXPECT_FALSE(hint->OnMouseUp(on));
      EXPECT_EQ(quest->commands.size(), 1u);
      for (int step = 0; step < 200 && !hint->IsIdle(); ++step) hint->Update(0.05f);
      ASSERT_TRUE(hint->IsIdle());
    }
    hint->SetLocked(true);
    EXPECT_TRUE(hint->OnMouseUp(on));
    EXPECT_EQ(quest->commands.size(), 1u);
    hint->SetLocked(false);
  }
  // The menu and switch buttons reach the quest by their names through OnCommand.
  quest->commands.clear();
  for (IPanel* panel : {static_cast<IPanel*>(&questPanel), static_cast<IPanel*>(&buildPanel)}) {
    const TPoint button(950, 90);
    panel->OnMouseDown(button);
    panel->OnMouseUp(button);
  }
  EXPECT_EQ(quest->commands, (std::vector<std::string>{"menu", "switch"}));
}

TEST_F(PanelTest, TheMoneyCounterShowsTheTruncatedAmountAndRendersOnlyOnAChange) {
  TGameProgress* progress = StartGameProgress(settings_);
  ASSERT_NE(progress, nullptr);
  auto quest = std::make_unique<CQuest>();
  quest->SetName("panel");
  progress->mMoney = 1234.9f;
  CBuildPanel panel(quest.get());
  auto* money = CastByTag<CText>(panel.GetMoneyAnimator().GetModel("money"));
  auto* red = CastByTag<CText>(panel.GetMoneyAnimator().GetModel("money_red"));
  ASSERT_NE(money, nullptr);
  ASSERT_NE(red, nullptr);
  EXPECT_EQ(money->GetText(), "<b>1234</b>");
  EXPECT_EQ(red->GetText(), "<b>1234</b>");
  // Beside the coin of the panel's picture, inside the panel (it was placed in screen
  // coordinates once, below the panel and never seen).
  EXPECT_EQ(panel.GetMoneyAnimator().GetHandleVector("pos.h"), TVec2(98, 94));
  progress->mMoney = 1229.5f;
  panel.Update(0.02f);
  EXPECT_EQ(money->GetText(), "<b>1229</b>");
  EXPECT_EQ(red->GetText(), "<b>1229</b>");
  // The counter compares the money with the number its text shows: a text written
  // over by anything else shows the money again at the next step.
  money->SetText("<b>77</b>");
  panel.Update(0.02f);
  EXPECT_EQ(money->GetText(), "<b>1229</b>");
  // "no_money" is not started again while it runs.
  panel.ShowNoMoney();
  panel.Update(0.1f);
  const float partWay = panel.GetMoneyAnimator().GetCurrentAnimation()->GetTime();
  panel.ShowNoMoney();
  EXPECT_EQ(panel.GetMoneyAnimator().GetCurrentAnimation()->GetTime(), partWay);
  EndGameProgress();
}

TEST_F(PanelTest, APanelFileWithoutBackOrATwoKeyPathLeavesThePanelStillAndSeeThrough) {
  for (const char* file : {
           R"(<ANIMATOR><MODEL type="vector" id="pos"/><ANIMATION name="move" active_func="move">
<FUNC type="2d" name="move" handle="pos"><POINT t="0" x="0" y="0"/><POINT t="1" x="0" y="1"/></FUNC>
</ANIMATION></ANIMATOR>)",
           R"(<ANIMATOR><MODEL type="vector" id="pos"/><MODEL type="sprite" id="back"/>
<ANIMATION name="move" active_func="move"><FUNC type="2d" name="move" handle="pos"><POINT t="0" x="0" y="0"/>
</FUNC></ANIMATION></ANIMATOR>)"}) {
    SCOPED_TRACE(file);
    Assets().Write("assets/effects/panel_move.xml", file);
    CQuest quest;
    quest.SetName("panel");
    IPanel& panel = *quest.GetPanel();
    EXPECT_FALSE(panel.CanSlide());
    EXPECT_FALSE(panel.HitTestBack(TPoint(500, 60)));
    panel.Hide();
    EXPECT_FALSE(panel.IsMoving());
    EXPECT_TRUE(panel.IsShown());
    panel.Update(0.5f);
    EXPECT_EQ(panel.GetRect().top, 646);
  }
}

}  // namespace
