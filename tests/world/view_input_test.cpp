// View input: presses walked from the top entity down, the alert against clicking on
// nothing, the held entity and the cursor on moves, the right click and F9; and the
// view's hint searches and the check of its cleaning spots.

#include <gtest/gtest.h>

#include "engine/xml/xml_node.h"
#include "game/world/clean_entity.h"
#include "game/world/effects/mouse_over.h"
#include "game/world/effects/quest_hint_effect.h"
#include "game/world/trash.h"
#include "tests/world/fake_panels.h"
#include "ui/cursors.h"

using world_test::FakeCollectPanel;
using world_test::SceneTest;

namespace {

class ViewInput : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    if (IsSkipped()) return;
    Assets().Write("assets/effects/quest_hint.xml", world_test::TimedAnimationFile("", "go", 0.5f));
  }

  // The hint markers among the running effects, in order.
  std::vector<CQuestHintEffect*> Hints() {
    std::vector<CQuestHintEffect*> hints;
    for (CBaseEffect* effect : quest_->Effects().Live())
      if (auto* hint = CastByTag<CQuestHintEffect>(effect)) hints.push_back(hint);
    return hints;
  }
};

}  // namespace

TEST_F(ViewInput, OnePressPerFrameAndAnEntityRefusingItPassesItDown) {
  // Two pictures on the same place: "top" is listed last and refuses picking.
  auto& quest = Load(R"(<ENTITY id="under" defModel="wide"/><ENTITY id="top" defModel="wide" pick="false"/>)");
  Frame();
  EXPECT_TRUE(Room().OnMouseDown(TPoint(310, 410)));
  EXPECT_EQ(quest.picked, (std::vector<std::string>{"under"}));
  EXPECT_TRUE(Room().OnMouseDown(TPoint(310, 410)));  // same frame: swallowed
  EXPECT_EQ(quest.picked.size(), 1u);
  Frame();
  Room().OnMouseDown(TPoint(310, 410));
  EXPECT_EQ(quest.picked.size(), 2u);
}

TEST_F(ViewInput, APressThatNobodyTakesAlertsOnlyWithAnEmptyHandAndOnlyTheBaseSwallowsIt) {
  Assets().Write("assets/quests/quest_test/test.xml", R"(<QUEST>
  <VIEW name="room" type="base" tex="back"><ENTITY id="box"/></VIEW>
  <VIEW name="room2" type="child" tex="back">)" + world_test::BoxPart("ENTITY", "lid", 0, "abs=\"true\"") +
                                                          R"(</VIEW>
</QUEST>)");
  Assets().Write("assets/quests/quest_test/room2/batch.xml", "<BATCH/>");
  quest_ = std::make_unique<world_test::FakeQuest>("test");
  ASSERT_TRUE(quest_->LoadQuest());
  CView* child = quest_->GetView("room2");
  ASSERT_NE(child, nullptr);
  Frame();
  EXPECT_TRUE(Room().OnMouseDown(TPoint(700, 700)));
  EXPECT_EQ(quest_->GetAlertCount(), 1);
  Frame(0.1f);
  Room().OnMouseDown(TPoint(700, 700));
  EXPECT_EQ(quest_->GetAlertCount(), 1);  // at most one every 0.3 s
  Frame(0.3f);
  EXPECT_FALSE(child->OnMouseDown(TPoint(5, 5)));  // a child view lets it through
  EXPECT_EQ(quest_->GetAlertCount(), 2);
  // A press an entity of the child view takes stops there.
  child->Update(0.02f);
  EXPECT_TRUE(child->OnMouseDown(TPoint(2, 52)));
  EXPECT_EQ(quest_->GetAlertCount(), 2);

  quest_->TakeIntoHand(new CEntity("held", *Entity("box")->GetModel(), &Room()));
  Frame(0.5f);
  Room().OnMouseDown(TPoint(700, 700));
  EXPECT_EQ(quest_->GetAlertCount(), 2);
}

TEST_F(ViewInput, AHookThatChangesTheEntityListEndsThePressEvenWhenItRefuses) {
  // "top" deletes "middle" and refuses: the list has changed, so nothing below is asked.
  Load(
      R"(<ENTITY id="low" defModel="wide" abs="true"><SCRIPT>function Pick() SetValue(myId, 'hit', 'yes') return 'true' end</SCRIPT></ENTITY>
          <ENTITY id="middle" defModel="wide" abs="true"><SCRIPT>function Pick() SetValue('low', 'wrong', 'yes') return 'true' end</SCRIPT></ENTITY>
          <ENTITY id="top" defModel="wide" abs="true"><SCRIPT>function Pick() DeleteObj('middle') return 'false' end</SCRIPT></ENTITY>)");
  Frame();
  EXPECT_TRUE(Room().OnMouseDown(TPoint(310, 410)));
  EXPECT_EQ(Entity("middle"), nullptr);
  EXPECT_EQ(Entity("low")->GetValue("hit"), "");
  EXPECT_EQ(Entity("low")->GetValue("wrong"), "");
  EXPECT_EQ(quest_->GetAlertCount(), 0);  // the press was taken
  Frame();
  // The next press reaches "low" through the refusing "top".
  Room().OnMouseDown(TPoint(310, 410));
  EXPECT_EQ(Entity("low")->GetValue("hit"), "yes");
}

TEST_F(ViewInput, AHeldToolFacesItsMoveAndKeepsItsCursor) {
  Assets().Write("assets/cursor/tool.xml", "<ANIMATOR><ANIMATION name=\"default\"/></ANIMATOR>");
  InitCursors();
  LoadCursor("cursor/tool.xml", "tool");
  auto& quest = Load(R"(<ENTITY id="box"/>)");
  auto* tool = new CEntity("brush", *Entity("box")->GetModel(), &Room());
  tool->SetValue("animator", "effects/entity_star.xml");
  tool->SetValue("cursor", "tool");
  quest.TakeIntoHand(tool);
  struct Case {
    TPoint to;
    const char* leftDir;
    const char* still;
  } cases[] = {{{100, 100}, "false", "false"}, {{90, 100}, "true", "false"}, {{90, 130}, "false", "true"}};
  for (const Case& c : cases) {
    Room().OnMouseMove(c.to);
    EXPECT_EQ(tool->GetValue("left_dir"), c.leftDir) << c.to.x << "," << c.to.y;
    EXPECT_EQ(tool->GetValue("static"), c.still) << c.to.x << "," << c.to.y;
    EXPECT_EQ(tool->GetPosition(), TPoint(c.to.x - 4, c.to.y - 4));  // it follows the cursor
    EXPECT_EQ(GetCursor(), "tool");
  }
  quest.DeleteHeldEntity();
  Room().OnMouseMove(TPoint(95, 100));
  EXPECT_EQ(GetCursor(), "default");
  ShutdownCursors();
}

TEST_F(ViewInput, RightClickSendsTheHeldItemHomeAndF9NeedsTheDeveloperProfile) {
  struct Quest : world_test::FakeQuest {
    using FakeQuest::FakeQuest;
    void DebugApplyAll() override { ++debugRuns; }
    int debugRuns = 0;
  };
  Assets().Write("assets/quests/quest_test/test.xml",
                 R"(<QUEST><VIEW name="room" type="base" tex="back"><ENTITY id="box"/></VIEW></QUEST>)");
  auto owned = std::make_unique<Quest>("test");
  Quest& quest = *owned;
  quest_ = std::move(owned);
  ASSERT_TRUE(quest.LoadQuest());
  FakeCollectPanel panel;
  panel.takes = {"box"};
  quest.SetQuestPanel(nullptr, &panel);
  Frame();
  Entity("box")->TakeToHand();
  ASSERT_EQ(quest.GetHand(), Entity("box"));
  EXPECT_TRUE(Room().OnRightDown(TPoint(1, 1)));
  EXPECT_EQ(quest.GetHand(), nullptr);
  EXPECT_EQ(panel.kept.size(), 1u);

  // No profile is named by default (this program has no settings store at all).
  EXPECT_TRUE(Room().OnKey(120));
  EXPECT_TRUE(Room().OnKey(121));
  EXPECT_EQ(quest.debugRuns, 0);
  quest.SetQuestPanel(nullptr, nullptr);
}

// ---- hints ------------------------------------------------------------------------

TEST_F(ViewInput, APickHintMarksTheOnlyCandidateAndTheFirstOfTwo) {
  auto& quest = Load(R"(<ENTITY id="box" pick="false"/><ENTITY id="blocked" defModel="wide" block="true"/>)");
  quest.SetTestFlag(true);
  EXPECT_FALSE(Room().HasPickable());
  EXPECT_FALSE(Room().ShowPickHint(false));
  EXPECT_TRUE(Hints().empty());

  Entity("box")->SetPick(true);
  EXPECT_TRUE(Room().HasPickable());
  EXPECT_TRUE(Room().ShowPickHint(false));
  ASSERT_EQ(Hints().size(), 1u);
  EXPECT_EQ(Hints()[0]->GetPoint(), Room().ToScreenPoint(Entity("box")->GetEntityPartPos()));

  // Two candidates: the draw over 0 .. count - 1, truncated, always lands on the first.
  Entity("blocked")->SetValue("block", "false");
  quest.Effects().DeleteAll();
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(Room().ShowPickHint(false));
  for (CQuestHintEffect* hint : Hints())
    EXPECT_EQ(hint->GetPoint(), Room().ToScreenPoint(Entity("box")->GetEntityPartPos()));
  quest.SetTestFlag(false);
}

TEST_F(ViewInput, AHintOnAnExitArrowMarksTheMiddleOfItsArea) {
  auto& quest = Load(
      R"(<ARROW id="exit" dest="hall" type="arrow_right"><AREA left="960" top="150" right="1024" bottom="450"/></ARROW>)");
  Frame();
  ASSERT_NE(Entity("exit"), nullptr);
  quest.Effects().Add(new CQuestHintEffect(Entity("exit")));
  ASSERT_EQ(Hints().size(), 1u);
  EXPECT_EQ(Hints()[0]->GetPoint(), Room().ToScreenPoint(TPoint(992, 300)));
}

TEST_F(ViewInput, ThePickAllHintClicksTheRubbishLast) {
  auto& quest = Load(R"(<ENTITY id="box"/><ENTITY id="lamp" defModel="wide"/>)");
  TXmlNode element("TRASH");
  element.SetAttribute("id", "peel");
  element.SetAttribute("defModel", "box");
  auto* peel = new CTrash(element, &Room());
  peel->SetScript("function Look() end");  // picked through the quest, as the others
  Room().PlaceEntity(peel);                // listed between the box and the lamp
  Frame();
  quest.SetTestFlag(true);
  EXPECT_TRUE(Room().ShowPickHint(true));
  EXPECT_TRUE(quest.GetTestFlag());
  EXPECT_EQ(quest.picked, (std::vector<std::string>{"box", "lamp", "peel"}));
  quest.SetTestFlag(false);
}

TEST_F(ViewInput, AnApplyHintMarksTheTargetAndThePanelItemToUse) {
  auto& quest = Load(R"(<ENTITY id="box"/>
    <ENTITY id="lock" defModel="wide"><SCRIPT>function Apply(item) if item == 'key' then return 'true' end return 'false' end</SCRIPT></ENTITY>)");
  TWindow panelWindow;
  panelWindow.SetRect(TRect(0, 668, 1024, 768));
  panelWindow.UpdateRect();
  FakeCollectPanel panel;
  panel.holds = {"key"};
  panel.place = TPanelPlace{30.0f, 20.0f, 0.5f, 40, 20};
  quest.SetQuestPanel(&panelWindow, &panel);
  quest.SetTestFlag(true);
  EXPECT_FALSE(Room().HasApplicable("spoon"));
  EXPECT_FALSE(Room().ShowApplyHint("spoon", false));
  EXPECT_TRUE(Room().HasApplicable("key"));
  EXPECT_TRUE(Room().ShowApplyHint("key", false));
  quest.SetTestFlag(false);
  ASSERT_EQ(Hints().size(), 2u);
  EXPECT_EQ(Hints()[0]->GetPoint(), Room().ToScreenPoint(Entity("lock")->GetEntityPartPos()));
  // The place (30, 20) on the panel at y 668, plus half the item scaled by 0.5.
  EXPECT_EQ(Hints()[1]->GetPoint(), TPoint(30 + 10, 668 + 20 + 5));
  quest.SetQuestPanel(nullptr, nullptr);
}

// An opened container is searched for children that take the item; the hint marks
// them, never the container itself, even when its own Apply takes the item.
TEST_F(ViewInput, AnOpenedContainersApplyHintMarksItsChildrenNeverItself) {
  auto& quest = Load(R"(<CONTAINER id="shelf" defModel="wide" opened="true">
      <ENTITY id="hook" defModel="box"><SCRIPT>function Apply(item) return item == 'cap' and 'true' or 'false' end</SCRIPT></ENTITY>
      <SCRIPT>function Apply(item) return 'true' end</SCRIPT></CONTAINER>)");
  quest.SetTestFlag(true);
  EXPECT_TRUE(Room().HasApplicable("key"));  // the container itself is counted here
  EXPECT_FALSE(Room().ShowApplyHint("key", false));
  EXPECT_TRUE(Hints().empty());
  EXPECT_TRUE(Room().ShowApplyHint("cap", true));
  quest.SetTestFlag(false);
  ASSERT_EQ(Hints().size(), 1u);
  EXPECT_EQ(Hints()[0]->GetPoint(), Room().ToScreenPoint(Entity("hook")->GetEntityPartPos()));
}

// The hook tests look past the text's first character, wherever the hook stands after
// it; the targets lit for a held item look at the whole text.
TEST_F(ViewInput, HookTestsFindAHookAfterTheFirstCharacterAndTargetsAnywhere) {
  // A script written without the generated prefix, as a kind may hold one.
  struct Unprefixed : CEntity {
    using CEntity::CEntity;
    using CEntity::SetScriptText;
  };
  auto& quest = Load(R"(<ENTITY id="box"/>)");
  auto* lid = new Unprefixed("lid", *Entity("box")->GetModel(), &Room());
  Room().PlaceEntity(lid);
  lid->SetValue("cursor", "hand");
  // The hook opens the text and stands in it again further on.
  lid->SetScriptText("function Pick() return 'false' end function Apply(item) return 'true' end -- function Pick");
  Entity("box")->SetValue("pick", "false");
  quest.SetTestFlag(true);
  EXPECT_FALSE(Room().HasPickable());  // its own Pick refuses
  quest.SetTestFlag(false);

  lid->SetScriptText("function Apply(item) return 'true' end");
  quest.TakeIntoHand(new CEntity("key", *lid->GetModel(), &Room()));
  Room().ShowApplyTargets("key");
  EXPECT_EQ(CMouseOver::Live().size(), 1u);
}

TEST_F(ViewInput, ApplyTargetsLightEveryMouseOverEntityThatTakesTheHeldItem) {
  auto& quest = Load(R"(<ENTITY id="box"/>
    <ENTITY id="lock" defModel="wide" cursor="hand"><SCRIPT>function Apply(item) return 'true' end</SCRIPT></ENTITY>
    <ENTITY id="door" defModel="wide" cursor="hand"><SCRIPT>function Apply(item) return 'false' end</SCRIPT></ENTITY>)");
  Room().ShowApplyTargets("box");  // empty hand: nothing
  EXPECT_FALSE(CMouseOver::AnyAlive());
  quest.TakeIntoHand(new CEntity("key", *Entity("box")->GetModel(), &Room()));
  Room().ShowApplyTargets("key");
  EXPECT_EQ(CMouseOver::Live().size(), 1u);
  EXPECT_FALSE(quest.GetTestFlag());
}

TEST_F(ViewInput, CleanerCheckByStage) {
  // Both spots are in the mouse-over list; b is never tested: its check refuses.
  auto& quest = Load(R"(
    <CLEANER id="a" defModel="box" active="true"><SCRIPT>function Check(arg) return 'true' end</SCRIPT></CLEANER>
    <CLEANER id="b" defModel="box" active="true" done="false"><SCRIPT>function Check(arg) return 'false' end</SCRIPT></CLEANER>)");
  CEntity* a = Entity("a");
  ASSERT_NE(a, nullptr);
  struct Case {
    const char* stage;
    std::map<std::string, std::string> values;
    bool passes;
  } cases[] = {
      {"0", {{"done", "true"}}, true},
      {"0", {{"done", "false"}}, false},
      {"3", {{"marked", "false"}}, false},
      {"3", {{"marked", "true"}}, true},
      {"1", {{"staged", "true"}, {"clear", "false"}}, false},
      {"1", {{"staged", "true"}, {"clear", "true"}, {"marked", "true"}}, false},
      {"2", {{"staged", "true"}, {"clear", "true"}, {"marked", "true"}, {"shining", "true"}}, true},
      {"2", {{"staged", "false"}, {"done", "true"}}, true},
  };
  for (const Case& c : cases) {
    for (const char* name : {"done", "marked", "staged", "clear", "shining", "no_effect"}) a->SetValue(name, "");
    for (const auto& [name, value] : c.values) a->SetValue(name, value);
    EXPECT_EQ(Room().CheckCleaners("brush", c.stage), c.passes) << c.stage;
  }
  (void)quest;
}
