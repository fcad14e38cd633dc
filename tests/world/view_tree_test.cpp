// The tree of views behind the exit arrows, and which arrow it tells the hint to take.

#include "game/world/view_tree.h"

#include <gtest/gtest.h>

#include "game/world/effects/view_arrow.h"
#include "tests/world/scene_fixture.h"

using world_test::SceneTest;

namespace {

std::string Arrow(const std::string& dest, const std::string& type) {
  return "<ARROW id=\"to_" + dest + "_" + type + "\" dest=\"" + dest + "\" type=\"" + type +
         "\"><AREA left=\"0\" top=\"0\" right=\"9\" bottom=\"9\"/></ARROW>";
}

// room → b (twice, and once to no view); b → room and b → c. Only entities marked
// "abs" pass the quest's permission, so the arrows themselves are never pickable.
class ViewTrees : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    if (IsSkipped()) return;
    for (const char* view : {"b", "c"})
      Assets().Write(std::string("assets/quests/quest_test/") + view + "/batch.xml", "<BATCH/>");
    Assets().Write(
        "assets/quests/quest_test/test.xml",
        "<QUEST><VIEW name=\"room\" type=\"base\" tex=\"back\">" + Arrow("nowhere", "arrow_down") +
            Arrow("b", "arrow_left") + Arrow("b", "arrow_right") +
            R"(<ENTITY id="r_item" abs="true"/></VIEW>)"
            "<VIEW name=\"b\" type=\"base\">" +
            Arrow("room", "arrow_down") + Arrow("c", "arrow_top") + "</VIEW><VIEW name=\"c\" type=\"base\">" +
            R"(<ENTITY id="c_item" abs="true"><SCRIPT>function Apply(item) if item == 'key' then return 'true' end return 'false' end</SCRIPT></ENTITY>)"
            "</VIEW></QUEST>");
    quest_ = std::make_unique<world_test::FakeQuest>("test");
    ASSERT_TRUE(quest_->LoadQuest());
    quest_->allowPick = false;
    quest_->SetTestFlag(true);
  }
};

}  // namespace

TEST_F(ViewTrees, EachViewOnceUnderTheFirstArrowMetAndCyclesStop) {
  TViewTree root(quest_->GetView("room"), "root", nullptr);
  root.Build();
  ASSERT_EQ(root.Children().size(), 1u);
  const TViewTree& b = *root.Children()[0];
  EXPECT_EQ(b.GetView(), quest_->GetView("b"));
  EXPECT_EQ(b.GetName(), "arrow_left");
  ASSERT_EQ(b.Children().size(), 1u);  // the way back to room is not added
  EXPECT_EQ(b.Children()[0]->GetName(), "arrow_top");
  EXPECT_TRUE(b.Children()[0]->Children().empty());
  EXPECT_EQ(root.FindNode(quest_->GetView("c")), b.Children()[0].get());
  root.Clear();
  EXPECT_TRUE(root.Children().empty());
}

TEST_F(ViewTrees, TheAnswerNamesTheArrowOutOfTheRoomOnTheWayToTheViewFound) {
  TViewTree root(quest_->GetView("room"), "root", nullptr);
  root.Build();
  // Only c, two views away (room → b "arrow_left", b → c "arrow_top"), has something to
  // pick: the answer is the way out of the room towards it, not the arrow inside b.
  EXPECT_EQ(root.FindPickable(), "arrow_left");
  EXPECT_EQ(root.FindApplicable({"spoon", "key"}), "arrow_left");
  EXPECT_EQ(root.FindApplicable({"spoon"}), "");
  // room's own item does not count.
  quest_->FindEntity("c_item")->SetValue("pick", "false");
  EXPECT_EQ(root.FindPickable(), "");
}

TEST_F(ViewTrees, TheHintPointsAtTheScreenEdgeTheTreeNamesOnce) {
  Assets().Write("assets/effects/view_arrow.xml",
                 R"(<ANIMATOR><MODEL type="v2_comm_handle" id="pos"/><ANIMATION name="start"/></ANIMATOR>)");
  // Through the host's hint: the searches run under the test flag, and an arrow alone
  // is no hint marker.
  quest_->SetTestFlag(false);
  EXPECT_FALSE(quest_->ShowHintArrow());
  EXPECT_FALSE(quest_->GetTestFlag());
  CViewArrow* arrow = CViewArrow::Current();
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->GetAnimator()->GetHandleVector("pos.h"), TVec2(75, 310));  // "arrow_left", towards c
  EXPECT_FALSE(ShowArrowToNextView(*quest_, *quest_->GetView("room"), {}));   // one at a time
  quest_->OpenView("b", "");
  EXPECT_TRUE(arrow->IsFinished());
}
