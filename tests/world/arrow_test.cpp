// Exit arrows: their areas, the generated Pick that opens a view, the switch of all
// arrows by allow_exit, and how a child view shown over the scene silences them.

#include "game/world/arrow.h"

#include <gtest/gtest.h>

#include "engine/math/rect_helpers.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "tests/world/lua_load.h"
#include "tests/world/scene_fixture.h"

using world_test::FakeQuest;
using world_test::LoadsInLua;
using world_test::SceneTest;

namespace {

// A quest that can show a child view over its scene.
class ChildViewQuest : public FakeQuest {
 public:
  using FakeQuest::FakeQuest;
  // Sets the inherited pointer directly, so no view is opened or closed on the way; null takes the
  // child away again.
  void ShowChild(CView* view) { childView_ = view; }
};

class Arrows : public SceneTest {
 protected:
  // "room" with the given body, and a second base view "hall".
  ChildViewQuest& LoadWithHall(const std::string& roomBody, const std::string& roomAttributes = "") {
    // Both files have to be on disk before LoadQuest below reads them; "hall" gets an empty batch
    // because nothing is drawn from it.
    Assets().Write("assets/quests/quest_test/hall/batch.xml", "<BATCH/>");
    Assets().Write("assets/quests/quest_test/test.xml",
                   "<QUEST><VIEW name=\"room\" type=\"base\" tex=\"back\" " + roomAttributes + ">" + roomBody +
                       "</VIEW><VIEW name=\"hall\" type=\"base\"/></QUEST>");
    auto quest = std::make_unique<ChildViewQuest>("test");
    // The reference is taken before the quest moves into quest_, and lasts until the next load
    // replaces that quest.
    ChildViewQuest& ref = *quest;
    quest_ = std::move(quest);
    EXPECT_TRUE(quest_->LoadQuest());
    // Starting in "room" lets a test tell from GetCurrentView whether an arrow has opened "hall".
    quest_->SwitchView("room");
    return ref;
  }
  // The cast gives null for an entity of another kind, so tests assert the result before using it.
  CArrow* Arrow(const std::string& id) { return CastByTag<CArrow>(quest_->FindEntity(id)); }
};

}  // namespace

// The first area covers x 10 to 29 and y 20 to 39, so (29, 39) hits while (30, 20) and (10, 40)
// miss. The second checks a fractional edge: 500.7 is cut to 500, so x = 500 already hits.
TEST_F(Arrows, AreasIncludeTheirLeftAndTopEdgesOnlyAndSaveInOrder) {
  LoadWithHall(R"(<ARROW id="a" dest="hall" type="arrow_left">
      <AREA left="10" top="20" right="30" bottom="40"/><AREA left="500.7" top="0" right="510" bottom="5"/></ARROW>)");
  CArrow* arrow = Arrow("a");
  ASSERT_NE(arrow, nullptr);
  const struct {
    TPoint point;
    bool hit;
  } cases[] = {{{10, 20}, true}, {{29, 39}, true}, {{30, 20}, false}, {{10, 40}, false},
               {{9, 20}, false}, {{500, 4}, true}, {{505, 5}, false}};
  for (const auto& c : cases) EXPECT_EQ(arrow->HitTest(c.point), c.hit) << c.point.x << "," << c.point.y;

  TXmlNode saved("ARROW");
  arrow->Save(saved);
  saved.CopyOut();  // finishes the last child written
  std::vector<std::string> areas;
  for (TXmlNode& child : ChildElements(saved)) {
    if (child.IsName("AREA"))
      areas.push_back(child.GetAttribute("left") + " " + child.GetAttribute("top") + " " +
                      child.GetAttribute("right") + " " + child.GetAttribute("bottom"));
  }
  // The cut value is what gets saved: 500.7 comes back as 500, and the areas keep the order they
  // were loaded in.
  EXPECT_EQ(areas, (std::vector<std::string>{"10 20 30 40", "500 0 510 5"}));
}

TEST_F(Arrows, ArrowsStayOffUntilTheViewAllowsExitsAndAClickOpensTheirView) {
  auto& quest = LoadWithHall(
      R"(<ARROW id="a" dest="hall" type="arrow_top" pick="true"><AREA left="0" top="0" right="50" bottom="50"/></ARROW>)",
      R"(allow_exit="false")");
  CArrow* arrow = Arrow("a");
  ASSERT_NE(arrow, nullptr);
  // The view's allow_exit="false" outweighs the arrow's own pick="true".
  EXPECT_FALSE(arrow->IsPickable());
  EXPECT_EQ(arrow->GetValue("cursor"), "default");
  EXPECT_FALSE(arrow->OnClick(TPoint(5, 5)));
  EXPECT_FALSE(arrow->IsDrawn());

  // The same arrow object follows the switch at once, without a reload.
  quest.AllowExit("room", "true");
  EXPECT_TRUE(arrow->IsPickable());
  EXPECT_EQ(arrow->GetValue("cursor"), "arrow_top");
  // Pick answers 'false': no use is reported, yet the click is taken and the view opens.
  EXPECT_TRUE(arrow->OnClick(TPoint(5, 5)));
  EXPECT_EQ(quest.asked, (std::vector<std::string>{"a:Pick"}));
  EXPECT_TRUE(quest.used.empty());
  EXPECT_EQ(quest.GetCurrentView(), quest.GetView("hall"));
}

TEST_F(Arrows, AHeldItemOrAChildViewKeepsTheArrowQuiet) {
  auto& quest = LoadWithHall(
      R"(<ARROW id="a" dest="hall" type="arrow_left"><AREA left="0" top="0" right="50" bottom="50"/></ARROW>
         <ENTITY id="box"/>)");
  CArrow* arrow = Arrow("a");
  ASSERT_NE(arrow, nullptr);
  // Hover tests the previous point.
  EXPECT_TRUE(arrow->OnMouseOver(TPoint(5, 5), TPoint(60, 60)));
  // The first argument is the one tested: (60, 60) lies outside the 50 by 50 area, so the answer
  // is false although the second point is inside.
  EXPECT_FALSE(arrow->OnMouseOver(TPoint(60, 60), TPoint(5, 5)));

  // Any view that is not null will do as the child; "hall" is simply at hand.
  quest.ShowChild(quest.GetView("hall"));
  // Under a child view the cursor is empty, unlike the "default" an arrow gives when exits are not
  // allowed.
  EXPECT_EQ(arrow->GetValue("cursor"), "");
  EXPECT_FALSE(arrow->OnMouseOver(TPoint(5, 5), TPoint(5, 5)));
  EXPECT_FALSE(arrow->OnClick(TPoint(5, 5)));
  quest.ShowChild(nullptr);
  EXPECT_EQ(arrow->GetValue("cursor"), "arrow_left");

  // The held item borrows the box's model just to exist; the arrow's refusal comes from the hand
  // being full, as the child view is already gone.
  quest.TakeIntoHand(new CEntity("held", *Entity("box")->GetModel(), &Room()));
  EXPECT_FALSE(arrow->OnClick(TPoint(5, 5)));
  EXPECT_EQ(quest.GetCurrentView(), quest.GetView("room"));
}

// Each name holds something that could end or break a Lua string: a quote, a backslash before a
// quote, a line break, or closing brackets.
TEST_F(Arrows, AnyViewNameMakesAPickThatLoadsAndOpensThatName) {
  for (const std::string dest : {"hall", "it's", "a\\'); os.exit(1) --", "line\nbreak", "]]"}) {
    SCOPED_TRACE(dest);
    EXPECT_TRUE(LoadsInLua(ArrowScript(dest)));
  }
  EXPECT_EQ(ArrowScript("hall"), "function Pick() OpenView('hall');return 'false';end;");
  // A name that ends the literal opens nothing and runs nothing.
  auto& quest = LoadWithHall(
      R"(<ARROW id="a" dest="x'); SetValue('a', 'hacked', 'yes'); OpenView('hall"><AREA left="0" top="0" right="9" bottom="9"/></ARROW>)");
  // The click is still taken, because Pick runs; the whole text reaches OpenView as one name that
  // matches no view, so "room" stays current and no value is set.
  EXPECT_TRUE(Arrow("a")->OnClick(TPoint(1, 1)));
  EXPECT_EQ(Arrow("a")->GetValue("hacked"), "");
  EXPECT_EQ(quest.GetCurrentView(), quest.GetView("room"));
}

TEST(RectHelpers, OverlapCountsTouchingEdgesAndIntersectionsCanBeEmpty) {
  const TRect a(0, 0, 10, 10);
  EXPECT_TRUE(RectsOverlap(a, TRect(10, 10, 20, 20)));
  EXPECT_FALSE(RectsOverlap(a, TRect(11, 0, 20, 10)));
  EXPECT_FALSE(RectsOverlap(a, TRect(0, 11, 10, 20)));
  EXPECT_EQ(IntersectRect(a, TRect(5, -5, 20, 7)), TRect(5, 0, 10, 7));
  // Touching edges count as overlap, yet the shared part here runs from x = 10 to x = 10 and is
  // empty. A true RectsOverlap therefore does not promise an intersection with any area.
  EXPECT_TRUE(IsRectEmpty(IntersectRect(a, TRect(10, 0, 20, 10))));
  EXPECT_FALSE(IsRectEmpty(TRect(0, 0, 1, 1)));
  EXPECT_TRUE(PointsEqual(TPoint(3, 4), TPoint(3, 4)));
  EXPECT_FALSE(PointsEqual(TPoint(3, 4), TPoint(4, 3)));
}
