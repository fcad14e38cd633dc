// The build list's trash and action tasks: the icons filling up with the cleared
// pieces, the types given at load, and the action card's progress and press.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/quest/panel/action_task.h"
#include "game/quest/panel/build_content.h"
#include "game/quest/panel/trash_task.h"
#include "game/world/clean_entity.h"
#include "game/world/entity.h"
#include "game/world/view.h"
#include "tests/anim/xml_text.h"
#include "tests/quest/panel_fixture.h"

namespace {

using quest_test::PanelTest;
using quest_test::SmallEntity;

// These tests load a small quest location, build trash and action tasks from short XML texts, and
// check how the tasks follow the state of the entities they list. LoadPieces must run first, since
// it makes both the pieces and the list every task is constructed on. A test then changes entities
// through "del", "done", cleaning strokes or deletion. Update brings the icons or the progress
// handle up to date, while CheckDone decides whether the task asks to be hidden.
class BuildTaskTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // A skip in the base SetUp ends only that function, so it has to be asked about here before
    // any files are written.
    if (IsSkipped()) return;
    for (const char* file : {"effects/trash_task.xml", "effects/action_task.xml", "effects/trash_empty.png",
                             "effects/trash_half.png", "effects/trash_full.png", "effects/action_veil.png"})
      Assets().Write(std::string("assets/") + file,
                     testing_support::ReadFile(testing_support::SourceDir() / "assets" / file));
  }
  // The location with n pieces "p0".."p<n-1>" and the list of a build panel.
  void LoadPieces(int n, const std::string& more = "") {
    std::string entities = more;
    for (int i = 0; i < n; ++i) entities += SmallEntity("p" + std::to_string(i));
    LoadPanelLocation(entities, "");
    // This replaces the list of an earlier call, so a task built on the old list should be gone by
    // then; the loop over cases ends each task with its iteration.
    list_ = std::make_unique<CBuildContent>(Quest().GetPanel(), TRect(250, 16, 873, 111));
  }
  // The parsed document dies on return, so the first child is handed out as a copy. Text without
  // an element gives an empty node, not null.
  std::unique_ptr<TXmlNode> Element(const std::string& text) {
    TXmlNode document;
    anim_test::ParseXmlText(text, document);
    TXmlNode* first = FirstChild(document);
    auto copy = std::make_unique<TXmlNode>();
    if (first) copy->CopyFrom(*first);
    return copy;
  }
  // Lists p0 to p<n-1>, so LoadPieces needs at least the same n beforehand. The element is freed
  // on return, and the task lives on without it.
  std::unique_ptr<CTrashTask> Trash(int n) {
    std::string text = R"(<TRASH id="litter">)";
    for (int i = 0; i < n; ++i) text += R"(<ITEM entity="p)" + std::to_string(i) + R"("/>)";
    auto element = Element(text + "</TRASH>");
    auto task = std::make_unique<CTrashTask>(*element, *list_);
    task->Load(*element);
    return task;
  }
  // Marks the piece as cleared but leaves the entity in place, so the count changes while a
  // script's Exist can still find it. Passing false takes the mark back.
  void Clear(int piece, bool cleared = true) {
    Entity("p" + std::to_string(piece))->SetValue("del", cleared ? "true" : "false");
  }
  // The states read as 1 for empty, 2 for half full and 3 for full, from the first icon to the
  // last.
  std::vector<int> States(CTrashTask& task) {
    std::vector<int> states;
    for (int i = 0; i < CTrashTask::kIconCount; ++i) states.push_back(task.IconState(i));
    return states;
  }

  std::unique_ptr<CBuildContent> list_;
};

TEST_F(BuildTaskTest, TrashIconsFillWithTheClearedShare) {
  struct Case {
    int pieces;
    int cleared;
    std::vector<int> states;
  };
  const std::vector<Case> cases = {
      {10, 5, {3, 3, 1, 1, 1}},  // two full icons; the half of the third is not above 0.5
      {10, 6, {3, 3, 3, 1, 1}},
      {3, 1, {3, 2, 1, 1, 1}},  // a share of 0.6: the rest 0.67 half-fills the next icon
      {0, 0, {1, 1, 1, 1, 1}},  // nothing to fill, and no share of 0 to divide by
  };
  for (const Case& c : cases) {
    LoadPieces(c.pieces);
    auto task = Trash(c.pieces);
    // The share is the number of pieces one icon stands for: 10 pieces over 5 icons give 2, and 3
    // pieces give 0.6.
    EXPECT_FLOAT_EQ(task->GetShare(), static_cast<float>(c.pieces) / 5.0f);
    for (int i = 0; i < c.cleared; ++i) Clear(i);
    task->Update(0.1f);
    EXPECT_EQ(States(*task), c.states) << c.pieces << " pieces, " << c.cleared << " cleared";
  }
}

TEST_F(BuildTaskTest, ATrashTaskWithoutPiecesHidesAtItsFirstCheck) {
  LoadPieces(0);
  auto task = Trash(0);
  // The check script holds one refusing line per ITEM, so with no items only its final return
  // 'true' is left.
  task->CheckDone();
  EXPECT_TRUE(task->IsHideRequested());
}

TEST_F(BuildTaskTest, ADuplicatePieceCountsOnceAndTypesAreGivenAtLoad) {
  LoadPieces(3);
  // Set before Load to show that a piece outside a TEXT element keeps the type it already has.
  Entity("p2")->SetValue("trash_type", "glass");
  auto element = Element(R"(<TRASH id="litter"><ITEM entity="p0"/><ITEM entity="p0"/>
    <TEXT trash_type="paper"><ITEM entity="p1"/></TEXT><ITEM entity="p2"/><ITEM entity="gone"/></TRASH>)");
  CTrashTask task(*element, *list_);
  task.Load(*element);
  EXPECT_FLOAT_EQ(task.GetShare(), 4.0f / 5.0f);  // p0, p1, p2 and the missing "gone"
  // The repeated p0 stays in the script although the share counts it once; asking the same
  // question twice does not change the answer.
  EXPECT_EQ(task.GetCheckText(),
            "function OnCheck()"
            "if((Exist('p0')=='true')) then return 'false' end;if((Exist('p0')=='true')) then return 'false' end;"
            "if((Exist('p1')=='true')) then return 'false' end;if((Exist('p2')=='true')) then return 'false' end;"
            "if((Exist('gone')=='true')) then return 'false' end;return 'true';end;");
  EXPECT_EQ(Entity("p1")->GetValue("trash_type"), "paper");
  EXPECT_EQ(Entity("p2")->GetValue("trash_type"), "glass");
  EXPECT_EQ(task.ClearedCount(), 1);  // the missing piece counts as cleared
  Clear(0);
  EXPECT_EQ(task.ClearedCount(), 2);
  task.CheckDone();
  EXPECT_FALSE(task.IsHideRequested());  // p1 and p2 still exist
  Quest().DeleteObj("p1");
  Quest().DeleteObj("p2");
  Quest().DeleteObj("p0");
  task.CheckDone();
  EXPECT_TRUE(task.IsHideRequested());
}

TEST_F(BuildTaskTest, AnIconGoesBackToAPictureItShowedBefore) {
  LoadPieces(3);
  auto task = Trash(3);
  Clear(0);
  Clear(1);
  task->Update(0.1f);
  // With a share of 0.6, two cleared pieces fill 3.33 icons, so the second is full. With one
  // cleared, 0.4 / 0.6 = 0.67 is left for it, which shows as half.
  ASSERT_EQ(task->IconState(1), 3);
  Clear(1, false);
  task->Update(0.1f);
  ASSERT_EQ(task->IconState(1), 2);
  Clear(1);
  // One second in small frames lets the change play out, so the handles below are read at their
  // final values: the full picture opaque, the half one gone.
  for (int frame = 0; frame < 10; ++frame) task->Update(0.1f);
  EXPECT_EQ(task->IconState(1), 3);
  EXPECT_EQ(task->IconAnimator(1).GetCurrentAnimationName(), "change3");
  EXPECT_FLOAT_EQ(task->IconAnimator(1).GetHandleFloat("3.trans"), 1.0f);
  EXPECT_FLOAT_EQ(task->IconAnimator(1).GetHandleFloat("2.trans"), 0.0f);
}

TEST_F(BuildTaskTest, TheActionCardAveragesTheEntitiesThatExistAndNeverTakesThePress) {
  LoadPieces(2);
  auto element = Element(R"(<ACTION id="polish" model="room.small"><ITEM entity="p0"/><ITEM entity="p1"/>
    <ITEM entity="nowhere"/></ACTION>)");
  CActionTask task(*element, *list_);
  task.Load(*element);
  EXPECT_EQ(task.GetSize().x, 60.0f);  // the picture's 40 plus 20
  Entity("p0")->SetValue("done", "true");
  task.Update(0.0f);
  // The handle holds what is left to do. Of the two existing entities one is done, so 1 - 1/2 =
  // 0.5; counting "nowhere" as well would give 0.67.
  EXPECT_FLOAT_EQ(task.GetAnimator().GetHandleFloat("progress.h"), 0.5f);

  const TVec2 centre = task.GetAnimator().GetHandleVector("pos.h");
  const TPoint onPicture(static_cast<int32_t>(centre.x), static_cast<int32_t>(centre.y));
  EXPECT_TRUE(task.HitTest(onPicture));
  // The card is hit at this point, yet it leaves the press for others to handle.
  EXPECT_FALSE(task.OnMouseDown(onPicture));

  std::vector<std::string> first, second;
  task.CollectDone(&first, &second, nullptr);
  EXPECT_TRUE(first.empty());
  // The second list receives the entities not yet done, including the missing one, and not in ITEM
  // order. The third argument may be null.
  EXPECT_EQ(second, (std::vector<std::string>{"nowhere", "p1"}));

  // This script asks for "done" where the trash task asks Exist, so a missing entity blocks an
  // action but lets trash finish.
  EXPECT_EQ(task.GetCheckText(),
            "function OnCheck()if(not(GetValue('p0','done')=='true')) then return 'false' end;"
            "if(not(GetValue('p1','done')=='true')) then return 'false' end;"
            "if(not(GetValue('nowhere','done')=='true')) then return 'false' end;return 'true';end;");
  task.CheckDone();
  EXPECT_FALSE(task.IsHideRequested());
  Entity("p1")->SetValue("done", "true");
  task.CheckDone();
  EXPECT_FALSE(task.IsHideRequested());  // a missing entity is never done

  Quest().DeleteObj("p0");
  Quest().DeleteObj("p1");
  Quest().GetView("room")->Update(0.01f);  // the view lets destroyed entities go
  task.Update(0.0f);
  EXPECT_FLOAT_EQ(task.GetAnimator().GetHandleFloat("progress.h"), 0.0f);  // none exists: nothing left to do
}

// A cleaning spot counts with its cleaned share, the other entities with "done".
TEST_F(BuildTaskTest, TheActionCardCountsACleaningSpotByItsCleanedShare) {
  LoadPieces(1, R"(<CLEANER id="stain" active="true" radius="6" staged="false">
    <SCRIPT>function Check(tool) return 'true' end</SCRIPT>
    <MODEL textured="true" tex_name="small" master="room" x="300" y="400" w="40" h="20"/></CLEANER>)");
  auto* stain = CastByTag<CCleanEntity>(Quest().FindEntity("stain"));
  ASSERT_NE(stain, nullptr);
  auto element = Element(R"(<ACTION id="scrub" model="room.small"><ITEM entity="stain"/><ITEM entity="p0"/></ACTION>)");
  CActionTask task(*element, *list_);
  task.Load(*element);
  Entity("p0")->SetValue("done", "true");
  // The zero-length Update refreshes the handle before it is read, so each call sees the current
  // cleaning state.
  auto left = [&] {
    task.Update(0.0f);
    return task.GetAnimator().GetHandleFloat("progress.h");
  };
  EXPECT_FLOAT_EQ(left(), 0.5f);  // the stain untouched, p0 done

  CView& room = *Quest().GetView("room");
  room.OnMouseDown(TPoint(1000, 1000));
  auto* brush = new CEntity("brush", *room.GetLayer("small"), &room);
  brush->SetValue("type", "2");
  Quest().TakeIntoHand(brush);
  stain->CleanStroke(TPoint(300, 410), TPoint(320, 410));
  const float cleaned = stain->GetTotalProgress();
  // Progress strictly between 0 and 1 is needed here: at either end a plain done flag would give
  // the same result as the cleaned share.
  ASSERT_GT(cleaned, 0.0f);
  ASSERT_LT(cleaned, 1.0f);
  // With p0 done, 1 - (cleaned + 1) / 2 equals (1 - cleaned) / 2; a spot cleaned to 0.2 would
  // leave 0.4.
  EXPECT_NEAR(left(), (1.0f - cleaned) / 2.0f, 1e-5f);
  // Strokes 2 apart with a radius of 6 overlap heavily and run past both sides of the spot, so
  // ground cleaned twice must not push the total above 1 or the remainder below 0.
  for (int y = 400; y <= 420; y += 2) stain->CleanStroke(TPoint(296, y), TPoint(344, y));
  EXPECT_LE(stain->GetTotalProgress(), 1.0f);
  EXPECT_NEAR(left(), (1.0f - stain->GetTotalProgress()) / 2.0f, 1e-5f);
  EXPECT_GE(left(), 0.0f);
}

}  // namespace
