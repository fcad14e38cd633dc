// The build view: its factory, the fade, the beauty hints in turn, the cleaning-spot
// rule, clicks on it, and its task list kept through a save.

#include <gtest/gtest.h>

#include "anim/core/handle.h"
#include "engine/app/input_event.h"
#include "engine/xml/xml_node.h"
#include "game/world/button_entity.h"
#include "game/world/buy_entity.h"
#include "game/world/container.h"
#include "game/world/effects/beauty_hint.h"
#include "game/world/entity_observer.h"
#include "game/world/hint_entity.h"
#include "game/world/plant_entities.h"
#include "game/world/rotable_entity.h"
#include "game/world/trash.h"
#include "tests/world/build_fixture.h"

using world_test::BuildTest;
using world_test::FakeBuild;

namespace {

// Gives the whole saved quest as one string, so two states can be compared at once.
std::string Saved(CQuestHost& quest) {
  TXmlNode root("QUEST");
  quest.SaveQuest(root);
  std::vector<uint8_t> bytes = root.CopyOut();
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

// The table checks the class where there is one to cast to, and the kind name for "DRAW" and
// "ENTITY".
TEST_F(BuildTest, TheFactoryMakesTheBuildKindsAndNothingForThePuzzleKinds) {
  LoadBuild(R"(<BUY id="sofa" defModel="wide"/><HINT id="hint" defModel="box"/><TRASH id="paper" defModel="box"/>
    <OBSERVER id="rose" defModel="box"/><ROTABLE id="wheel" defModel="box"/><DRAW id="rug" defModel="box"/>
    <ENTITY id="lamp" defModel="box"/><CONTAINER id="chest" defModel="box"/>
    <PLANT id="p1"/><WIRES id="w1"/><STRUCTURE id="s1"/><SAFE_SCREEN id="k1"/><PARTICLE_ENTITY id="e1"/><SHINE id="x1"/>
    <BUTTON id="sign" normal="box"/>)");
  EXPECT_EQ(Build().GetType(), "BUILD");
  EXPECT_EQ(Build().GetRect(), TRect(0, 0, 1024, 768));
  struct Row {
    const char* id;
    bool (*is)(CBaseEntity*);
  } rows[] = {
      {"sofa", [](CBaseEntity* e) { return CastByTag<CBuyEntity>(e) != nullptr; }},
      {"hint", [](CBaseEntity* e) { return CastByTag<CHintEntity>(e) != nullptr; }},
      {"paper", [](CBaseEntity* e) { return CastByTag<CTrash>(e) != nullptr; }},
      {"rose", [](CBaseEntity* e) { return CastByTag<CEntityObserver>(e) != nullptr; }},
      {"wheel", [](CBaseEntity* e) { return CastByTag<CRotableEntity>(e) != nullptr; }},
      {"rug", [](CBaseEntity* e) { return e && e->GetKind() == "DRAW"; }},
      {"lamp", [](CBaseEntity* e) { return e && e->GetKind() == "ENTITY"; }},
      {"chest", [](CBaseEntity* e) { return CastByTag<CContainer>(e) != nullptr; }},
      {"x1", [](CBaseEntity* e) { return CastByTag<CShine>(e) != nullptr; }},
      {"sign", [](CBaseEntity* e) { return CastByTag<CButtonEntity>(e) != nullptr; }},
  };
  for (const Row& row : rows) EXPECT_TRUE(row.is(quest_->FindEntity(row.id))) << row.id;
  // The body has 15 elements; PLANT, WIRES, STRUCTURE, SAFE_SCREEN and PARTICLE_ENTITY make no
  // entity, which leaves 10.
  EXPECT_EQ(Build().Entities().size(), 10u);  // the puzzle kinds made nothing

  // A keyword must be registered before the load, because entities are made while the body is
  // read.
  RegisterBuildEntityKeyword("TEST_SPOT", &MakeEntity<CEntity>);
  LoadBuild(R"(<TEST_SPOT id="spot" defModel="box"/>)");
  EXPECT_NE(quest_->FindEntity("spot"), nullptr);
}

TEST_F(BuildTest, ADarkenedViewStartsAtItsOpacityThenFadesOnlyOnAChange) {
  LoadBuild("", R"(tex="back" fade="true")");
  CAnimator& fade = Build().FadeAnimator();
  Frame();
  // The opacity is already 0.4 after one frame with no animation playing: a view loaded dark does
  // not fade in.
  EXPECT_FLOAT_EQ(fade.GetHandleFloat("trans.h"), 0.4f);
  EXPECT_EQ(fade.GetCurrentAnimationName(), "");
  // The view is dark already, so asking for dark again must not start "show" and make the shade
  // flash from 0.
  Build().Fade(true);
  EXPECT_EQ(fade.GetCurrentAnimationName(), "");
  Build().Fade(false);
  EXPECT_EQ(fade.GetCurrentAnimationName(), "hide");
  // Enough frames for the 0.3 s of "hide" to reach its last point.
  for (int i = 0; i < 20; ++i) Frame();
  EXPECT_FLOAT_EQ(fade.GetHandleFloat("trans.h"), 0.0f);
  EXPECT_EQ(Build().GetFlag("fade"), "false");
  Build().Fade(true);
  EXPECT_EQ(fade.GetCurrentAnimationName(), "show");
}

// The press at (500, 300) lies inside the popup's rectangle, so the first one must stop there;
// only the second, with the popup gone, reaches the view and asks for "quest".
TEST_F(BuildTest, AClickOnTheDarkenedViewSwitchesBackUnlessAPopupTakesIt) {
  auto& quest = LoadBuild("", R"(tex="back" fade="true")");
  TInputEvent press;
  press.type = TInputEvent::LeftDown;
  press.x = 500;
  press.y = 300;
  TWindow popup;  // a not-enough-money message over the scene
  popup.SetRect(TRect(300, 200, 700, 400));
  popup.UpdateRect();
  quest.AddChild(&popup);
  quest.RouteEvent(press);
  EXPECT_TRUE(quest.switches.empty());
  // The popup is a local variable, so it has to leave the quest's children before the test ends.
  quest.RemoveChild(&popup);
  Frame();
  quest.RouteEvent(press);
  EXPECT_EQ(quest.switches, std::vector<std::string>{"quest"});
}

TEST_F(BuildTest, AClickOverEmptyFloorIsTakenAndClosesTheToolsPanel) {
  auto& quest = LoadBuild("");
  quest.toolsShown = true;
  // The room has no entities, so the view itself takes the press: it hides the panel and raises
  // one alert.
  EXPECT_TRUE(Build().OnMouseDown(TPoint(900, 700)));
  EXPECT_FALSE(quest.toolsShown);
  EXPECT_EQ(quest.GetAlertCount(), 1);
  EXPECT_TRUE(Build().OnMouseUp(TPoint(900, 700)));
}

TEST_F(BuildTest, BeautyHintsVisitTheNeedyInTurnOneAtATimeAndNoneWhileAnOfferedObjectWaits) {
  LoadBuild(R"(<OBSERVER id="a" defModel="box"/><OBSERVER id="b" defModel="box"/>
    <OBSERVER id="done" defModel="box" done="true"/>
    <BUY id="sofa" defModel="wide" glow_effect="true"/>)");
  // The observer loaded with done="true" is left out, and the sofa is not a cleaning spot, so two
  // remain.
  EXPECT_EQ(Build().BeautyList().size(), 2u);
  Build().OnMouseMove(TPoint(310, 410));  // counts the offered sofa
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(CBeautyHint::Current(), nullptr);

  // A placed sofa is no longer on offer; the mouse move after it makes the view count again, and
  // the hints may start.
  Entity("sofa")->SetValue("placed", "true");
  Build().OnMouseMove(TPoint(900, 700));
  std::vector<std::string> visited;
  // At most 200 frames of 0.02 s, or 4 s, against 0.2 s for one question mark: ample for three
  // visits, and the loop still ends if the hints never come.
  for (int i = 0; i < 200 && visited.size() < 3; ++i) {
    Frame(0.02f);
    CBeautyHint* hint = CBeautyHint::Current();
    // A hint lives for many frames, so an entity is noted only when it differs from the last one
    // noted.
    if (hint && (visited.empty() || visited.back() != hint->GetEntity()->GetId() || i == 0))
      visited.push_back(hint->GetEntity()->GetId());
  }
  // The third visit shows that the turn goes back to the start of the list.
  EXPECT_EQ(visited, (std::vector<std::string>{"a", "b", "a"}));
  // A view switch stops the question mark of the scene it was on.
  ASSERT_NE(CBeautyHint::Current(), nullptr);
  // Switching to the view already shown counts as a switch too. The hint is still the current one
  // afterwards, but plays "stop".
  quest_->SwitchView("room");
  EXPECT_EQ(CBeautyHint::Current()->GetAnimator()->GetCurrentAnimationName(), "stop");

  Build().BeautyDone(Entity("a"));
  EXPECT_EQ(Entity("a")->GetValue("beauty_done"), "true");
  EXPECT_EQ(Build().BeautyList(), std::vector<CEntity*>{Entity("b")});
}

// With staged "true", a spot that is not clear needs care, and a clear one needs it only while it
// is neither shining nor marked no_effect. The two rows without it go by done. Row two, for
// example, is clear, not shining and has an effect left, so it is needy.
TEST_F(BuildTest, CleaningSpotsNeedCareByTheirStage) {
  struct Row {
    const char* staged;
    const char* clear;
    const char* shining;
    const char* noEffect;
    const char* done;
    bool needy;
  } rows[] = {
      {"true", "true", "false", "true", "", false},   {"true", "true", "false", "false", "", true},
      {"true", "false", "true", "true", "", true},    {"true", "true", "true", "false", "", false},
      {"false", "true", "false", "false", "true", false}, {"", "", "", "", "", true},
  };
  auto& quest = LoadBuild(R"(<ENTITY id="spot" defModel="box"/>)");
  CEntity* spot = Entity("spot");
  // One spot serves all rows, so each row sets all five values; one left out would carry over from
  // the row before.
  for (const Row& row : rows) {
    spot->SetValue("staged", row.staged);
    spot->SetValue("clear", row.clear);
    spot->SetValue("shining", row.shining);
    spot->SetValue("no_effect", row.noEffect);
    spot->SetValue("done", row.done);
    EXPECT_EQ(CleanSpotNeedsCare(*spot), row.needy)
        << row.staged << " " << row.clear << " " << row.shining << " " << row.noEffect << " " << row.done;
  }
  (void)quest;
}

// The body is the same both times and only the quest's name differs, so the rule depends on the
// quest as well as on the id "rose4".
TEST_F(BuildTest, TheRoseOfJoeIsNeedyOnlyInJoe) {
  LoadBuild(R"(<ENTITY id="rose4" defModel="box"/>)");
  EXPECT_TRUE(Build().BeautyList().empty());
  LoadBuild(R"(<ENTITY id="rose4" defModel="box"/>)", "tex=\"back\"", "joe");
  EXPECT_EQ(Build().BeautyList().size(), 1u);
}

TEST_F(BuildTest, TheTaskListAndThePanelContentSurviveASaveAndReload) {
  LoadBuild(R"(<TASKLIST curGroup="g1" curTask="t2"><TASKGROUP id="g1"><TASK id="t1" done="true"/><TASK id="t2"/></TASKGROUP></TASKLIST>
    <CURRENT_PANEL><ITEM id="t1" placed="true"/></CURRENT_PANEL>)");
  ASSERT_NE(Build().GetTaskList(), nullptr);
  const std::string first = Saved(*quest_);
  // Without these two checks the comparison at the end would also pass if both saves had dropped
  // the list and the panel.
  EXPECT_NE(first.find("curTask"), std::string::npos);
  EXPECT_NE(first.find("CURRENT_PANEL"), std::string::npos);
  TXmlNode root("QUEST");
  quest_->SaveQuest(root);
  // The bytes stay in a local variable past the reload, so the attached node can read from them
  // throughout.
  const std::vector<uint8_t> bytes = root.CopyOut();
  TXmlNode saved;
  saved.Attach(bytes.data(), bytes.size());
  FakeBuild again("test");
  again.LoadQuestElement(saved);
  // Comparing text makes the order of elements and attributes count as well as their values.
  EXPECT_EQ(Saved(again), first);
}

TEST_F(BuildTest, BrokenSurroundingsAreLoggedAndSkipped) {
  // A plain quest, no task list at opening, no layer for "tex": the view still works.
  auto& quest = LoadBuild("", R"(tex="nothing")");
  // Now the host denies build mode and refuses a task list, and the view has none to offer when it
  // opens.
  quest.build = false;
  Build().OnOpen();
  // The layer name matches nothing, so the background stays null, and the press and the frame
  // below have to manage without it.
  EXPECT_EQ(Build().GetBackground(), nullptr);
  EXPECT_TRUE(Build().OnMouseDown(TPoint(10, 10)));
  Frame();
}
