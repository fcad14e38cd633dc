// The panel's task list and its place tasks: the row's layout, presses and the held
// entity, MarkDone, replacement by cash tasks and their save, the composite's scale,
// edges, used-up items, the compiler and the item hint's delay.

#include <gtest/gtest.h>

#include <string>

#include "engine/xml/xml_node.h"
#include "game/quest/panel/build_content.h"
#include "game/quest/panel/entity_compiler.h"
#include "game/quest/panel/visual_task.h"
#include "game/world/effects/item_hint.h"
#include "game/world/effects/quest_hint_effect.h"
#include "game/world/entity.h"
#include "tests/quest/panel_fixture.h"
#include "ui/cursors.h"

namespace {

using quest_test::PanelTest;
using quest_test::ChildCopy;
using quest_test::SmallEntity;
using quest_test::XmlText;

std::string Place(const std::string& id, const std::string& items, const std::string& attributes = "") {
  return "<PLACE id=\"" + id + "\" " + attributes + ">" + items + "</PLACE>";
}
std::string Item(const std::string& entity, const std::string& model, const std::string& more = "") {
  return "<ITEM entity=\"" + entity + "\" model=\"" + model + "\" " + more + "/>";
}
std::string Stage(const std::string& tasks) { return "<PANEL><TASK id=\"1\">" + tasks + "</TASK></PANEL>"; }

TEST_F(PanelTest, TheCompositeFitsItsBoxAndTheRowRunsLeftToRightCentred) {
  LoadPanelLocation("", Stage(Place("big", Item("a", "room.a") + Item("b", "room.b") + Item("c", "room.c")) +
                              Place("one", Item("s", "room.small"), R"(no_space="true")")));
  CEntityTask* big = PlaceTask(0);
  CEntityTask* one = PlaceTask(1);
  ASSERT_NE(big, nullptr);
  ASSERT_NE(one, nullptr);
  // 1250 × 160 in 625 × 80: half size, the margin added to the width.
  EXPECT_DOUBLE_EQ(big->GetScale(), 0.5);
  EXPECT_FLOAT_EQ(big->GetSize().x, 625.0f + 20.0f);
  EXPECT_FLOAT_EQ(big->GetSize().y, 80.0f);
  EXPECT_DOUBLE_EQ(one->GetScale(), 1.0);
  EXPECT_FLOAT_EQ(one->GetSize().x, 40.0f + 10.0f);
  // Area (85, 19)-(874, 109): the first card at the left, each centred on y = 64.
  EXPECT_EQ(big->GetX(), 85);
  EXPECT_EQ(big->GetY(), 64 - 40);
  EXPECT_EQ(one->GetX(), 85 + 645);
  EXPECT_EQ(one->GetY(), 64 - 10);
  // Card edges count as on the card; an item's right and bottom edges do not.
  EXPECT_TRUE(one->HitTest(TPoint(730 + 50, 54 + 20)));
  EXPECT_FALSE(one->HitTest(TPoint(730 + 51, 54)));
  const TPanelItem* item = one->FindItem("s");
  ASSERT_NE(item, nullptr);
  const TVec2 at = one->GetItemPos("s");
  EXPECT_TRUE(one->HitItem(*item, TPoint(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)), false));
  EXPECT_FALSE(one->HitItem(*item, TPoint(static_cast<int32_t>(at.x) + 40, static_cast<int32_t>(at.y)), false));
  EXPECT_FALSE(one->HitItem(*item, TPoint(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y) + 20), false));
}

// The card's animator places, fades and scales its items: each sits at the card's
// centre plus its scene offset times the scale, "show" fades the card in over 0.75 s,
// and hovering a filled item grows it to 1.2 and back at one unit per second.
TEST_F(PanelTest, TheCardsAnimatorPlacesFadesAndGrowsItsItems) {
  LoadPanelLocation(SmallEntity("b"),
                    Stage(Place("big", Item("a", "room.a") + Item("b", "room.b") + Item("c", "room.c"))));
  CEntityTask* task = PlaceTask(0);
  ASSERT_NE(task, nullptr);
  CAnimator& animator = task->GetAnimator();
  // The composite spans (0, 0)-(1250, 160), centred on (625, 80); the card's centre is
  // (85 + 645 / 2, 64) and its scale 0.5.
  const TVec2 centre = animator.GetHandleVector("pos.h");
  EXPECT_FLOAT_EQ(centre.x, 85.0f + 322.5f);
  EXPECT_FLOAT_EQ(centre.y, 64.0f);
  EXPECT_FLOAT_EQ(animator.GetHandleFloat("scale.h"), 0.5f);
  const struct {
    const char* id;
    float dx, dy;
  } offsets[] = {{"a", 250.0f - 625.0f, 0.0f}, {"b", 1125.0f - 625.0f, 0.0f}, {"c", 650.0f - 625.0f, -5.0f}};
  for (const auto& item : offsets) {
    SCOPED_TRACE(item.id);
    const TVec2 at = animator.GetHandleVector(std::string(item.id) + ".pos");
    EXPECT_FLOAT_EQ(at.x, centre.x + item.dx * 0.5f);
    EXPECT_FLOAT_EQ(at.y, centre.y + item.dy * 0.5f);
    EXPECT_FLOAT_EQ(animator.GetHandleFloat(std::string(item.id) + ".scale"), 0.5f);
  }

  EXPECT_FLOAT_EQ(animator.GetHandleFloat("a.trans"), 0.0f);  // not shown yet
  task->Show();
  EXPECT_TRUE(task->IsAnimating());
  task->Update(0.3f);
  const float halfway = animator.GetHandleFloat("a.trans");
  EXPECT_GT(halfway, 0.0f);
  EXPECT_LT(halfway, 1.0f);
  task->Update(0.5f);
  task->Update(0.0f);
  EXPECT_FALSE(task->IsAnimating());
  EXPECT_FLOAT_EQ(animator.GetHandleFloat("trans.h"), 1.0f);
  EXPECT_FLOAT_EQ(animator.GetHandleFloat("a.trans"), 1.0f);

  ASSERT_TRUE(List().TakeEntity(Entity("b")));
  const TPoint onB(static_cast<int32_t>(centre.x + 250.0f), static_cast<int32_t>(centre.y));
  task->OnMouseMove(onB);
  EXPECT_EQ(animator.GetCurrentAnimationName(), "bon");
  task->Update(0.1f);
  task->Update(0.15f);
  task->Update(0.0f);
  EXPECT_NEAR(animator.GetHandleFloat("b_scale.mult"), 1.2f, 1e-5f);
  EXPECT_NEAR(animator.GetHandleFloat("b.scale"), 0.6f, 1e-5f);
  EXPECT_FLOAT_EQ(animator.GetHandleFloat("a.scale"), 0.5f);  // waiting items do not grow
  task->OnMouseMove(TPoint(0, 0));
  EXPECT_EQ(animator.GetCurrentAnimationName(), "boff");
  task->Update(0.25f);
  task->Update(0.0f);
  EXPECT_NEAR(animator.GetHandleFloat("b.scale"), 0.5f, 1e-5f);
}

TEST_F(PanelTest, NoItemsOrAMissingPictureLeaveScaleOneAndTheMarginAlone) {
  LoadPanelLocation("", Stage(Place("empty", "") + Place("lost", Item("x", "room.nowhere"))));
  for (size_t slot : {0u, 1u}) {
    CEntityTask* task = PlaceTask(slot);
    ASSERT_NE(task, nullptr);
    EXPECT_DOUBLE_EQ(task->GetScale(), 1.0);
    EXPECT_FLOAT_EQ(task->GetSize().x, 20.0f);
    EXPECT_FLOAT_EQ(task->GetSize().y, 0.0f);
  }
  EXPECT_EQ(PlaceTask(1)->GetX(), 85 + 20);
}

TEST_F(PanelTest, ItemsFillGiveBackAndStayUsedUpThroughASave) {
  CQuest& quest = LoadPanelLocation(SmallEntity("mug") + SmallEntity("pot"),
                                    Stage(Place("t", Item("mug", "room.small") + Item("pot", "room.small"))));
  quest.SetRect(TRect(0, 0, 1024, 768));
  CEntityTask* task = PlaceTask(0);
  ASSERT_NE(task, nullptr);
  for (const char* id : {"mug", "pot"}) {
    CEntity* entity = Entity(id);
    ASSERT_NE(entity, nullptr);
    entity->TakeToHand();
    entity->PutBack();  // from the hand into its item
    EXPECT_EQ(task->GetItemEntity(id), entity);
  }
  EXPECT_EQ(quest.FindEntity("mug"), task->GetItemEntity("mug"));
  // A press on the filled item gives the mug back into the hand; the item stays
  // filled and turns invisible.
  const TVec2 at = task->GetItemPos("mug");
  const TPoint onMug(static_cast<int32_t>(at.x) + 5, static_cast<int32_t>(at.y) + 5);
  EXPECT_TRUE(List().OnMouseDown(onMug));
  EXPECT_EQ(quest.GetHand(), Entity("mug"));
  EXPECT_EQ(task->GetItemEntity("mug"), nullptr);
  EXPECT_TRUE(task->FindItem("mug")->filled);
  // A second press in the same frame is refused.
  EXPECT_FALSE(List().OnMouseDown(onMug));
  quest.DeleteHeldEntity();

  TXmlNode saved("QUEST");
  List().SaveTasks(saved);
  const std::string text = XmlText(saved);
  EXPECT_NE(text.find(R"(entity="mug")"), std::string::npos);
  EXPECT_NE(text.find(R"(deleted="true")"), std::string::npos);
  std::unique_ptr<TXmlNode> current = ChildCopy(saved, "CURRENT_PANEL");
  ASSERT_NE(current, nullptr);
  List().LoadTasks(*current);
  task = PlaceTask(0);
  ASSERT_NE(task, nullptr);
  EXPECT_TRUE(task->FindItem("mug")->usedUp);
  EXPECT_NE(task->GetItemEntity("pot"), nullptr);
  EXPECT_FALSE(task->IsComplete());
  quest.DeleteObj("pot");  // the item goes with its entity
  EXPECT_EQ(task->FindItem("pot"), nullptr);
  EXPECT_TRUE(task->IsComplete());
}

TEST_F(PanelTest, AHeldEntityGoesHomeFromAQuestListButAToolStaysInABuildList) {
  CQuest& quest = LoadPanelLocation(SmallEntity("mug"), Stage(Place("t", Item("mug", "room.small"))));
  CBuildContent build(&Panel(), TRect(85, 19, 874, 109));
  CEntity* mug = Entity("mug");
  ASSERT_NE(mug, nullptr);
  mug->TakeToHand();
  mug->SetValue("tool_id", "brush");
  EXPECT_FALSE(build.OnMouseDown(TPoint(800, 60)));
  EXPECT_EQ(quest.GetHand(), mug);
  EXPECT_FALSE(List().OnMouseDown(TPoint(800, 60)));
  EXPECT_EQ(quest.GetHand(), nullptr);
  EXPECT_EQ(PlaceTask(0)->GetItemEntity("mug"), mug);
}

TEST_F(PanelTest, AnItemAddedByNameGoesToTheFirstTaskOfThatName) {
  CQuest& quest =
      LoadPanelLocation("", Stage(Place("twin", Item("a", "room.small")) + Place("twin", Item("b", "room.small"))));
  quest.AddTask("twin", "c", "room.small");
  ASSERT_EQ(List().Tasks().size(), 2u);
  EXPECT_NE(PlaceTask(0)->FindItem("c"), nullptr);
  EXPECT_EQ(PlaceTask(1)->FindItem("c"), nullptr);
}

TEST_F(PanelTest, MarkDoneAndTheCashTasksThatReplaceFinishedOnesOnePerFrame) {
  CQuest& quest = LoadPanelLocation(
      "", Stage(Place("first", Item("a", "room.small")) + Place("second", Item("b", "room.small")) + "<CASH>" +
                Place("cash1", Item("c", "room.small")) + Place("cash2", Item("d", "room.small")) + "</CASH>"));
  CStaticPanel& list = List();
  ASSERT_EQ(list.Tasks().size(), 2u);
  ASSERT_EQ(list.CashTasks().size(), 2u);
  // Saved cash tasks come back: each is written under its kind.
  TXmlNode saved("QUEST");
  list.SaveTasks(saved);
  list.LoadTasks(*ChildCopy(saved, "CURRENT_PANEL"));
  ASSERT_EQ(list.CashTasks().size(), 2u);
  EXPECT_EQ(list.CashTasks()[1]->GetName(), "cash2");

  EXPECT_TRUE(list.MarkDone("first"));
  EXPECT_FALSE(list.MarkDone("b"));  // an item: removed, its task now has none left
  EXPECT_EQ(PlaceTask(1)->FindItem("b"), nullptr);
  EXPECT_TRUE(list.Tasks()[1]->IsHideRequested());
  // The quest's own list keeps finished tasks; a build's replaces them once their
  // animation has ended.
  quest.GetTasks()->SetReplacementEnabled(false);
  list.Update(0.02f);
  list.Update(1.0f);
  EXPECT_EQ(list.Tasks()[0]->GetName(), "first");
  list.SetReplacementEnabled(true);
  list.Update(0.02f);
  EXPECT_EQ(list.Tasks()[0]->GetName(), "cash1");
  EXPECT_EQ(list.Tasks()[0]->GetX(), 85);
  EXPECT_EQ(list.Tasks()[1]->GetName(), "second");  // one replacement per frame
  list.Update(0.02f);
  EXPECT_EQ(list.Tasks()[1]->GetName(), "cash2");
  list.Update(1.0f);  // shown
  list.Update(1.0f);  // shown to the end
  // With no cash left, a finished task leaves its slot empty; the next card then
  // follows the last task still standing.
  EXPECT_TRUE(list.MarkDone("cash2"));  // the cash list is empty: no hiding
  list.Tasks()[1]->RequestHide();
  list.Update(0.02f);
  EXPECT_EQ(list.Tasks()[1], nullptr);
  const float firstRight = static_cast<float>(list.Tasks()[0]->GetX()) + list.Tasks()[0]->GetSize().x;
  EXPECT_EQ(list.NextTaskPos(10, 20).x, static_cast<int32_t>(firstRight));
  quest.AddTask("extra", "e", "room.small");
  ASSERT_EQ(list.Tasks().size(), 3u);
  EXPECT_EQ(list.Tasks()[2]->GetX(), static_cast<int32_t>(firstRight));
}

TEST_F(PanelTest, ACompilerAssemblesItsPartsWithAutoOrWaitsForAClick) {
  const std::string script = R"(<SCRIPT content="function OnReady() SetValue('lamp', 'ready', 'yes') end
function OnClick() SetValue('lamp', 'clicked', 'yes') end"/>)";
  for (bool automatic : {true, false}) {
    SCOPED_TRACE(automatic ? "auto" : "by click");
    CQuest& quest = LoadPanelLocation(
        SmallEntity("seat") + SmallEntity("leg") + SmallEntity("lamp"),
        Stage(Place("chair",
                    Item("seat", "room.small") + Item("leg", "room.small") +
                        R"(<RESULT entity="chair" model="room.a"/>)" + script,
                    std::string(R"(type="create")") + (automatic ? R"( auto="true")" : ""))));
    quest.SetRect(TRect(0, 0, 1024, 768));
    auto* compiler = CastByTag<CEntityCompiler>(List().Tasks()[0].get());
    ASSERT_NE(compiler, nullptr);
    EXPECT_FALSE(compiler->IsTakeBackAllowed());
    EXPECT_TRUE(List().TakeEntity(Entity("seat")));
    EXPECT_FALSE(compiler->IsDone());
    CEntity* leg = Entity("leg");
    leg->TakeToHand();
    leg->PutBack();
    ASSERT_TRUE(compiler->IsDone());
    EXPECT_EQ(quest.GetValue("lamp", "ready"), "yes");
    ASSERT_EQ(compiler->Items().size(), 1u);
    EXPECT_EQ(compiler->Items().front()->id, "chair");
    EXPECT_EQ(compiler->GetItemEntity("chair") != nullptr, automatic);
    List().Update(0.02f);  // the parts are deleted
    const TPoint onCard(compiler->GetX() + 10, compiler->GetY() + 10);
    List().OnMouseDown(onCard);
    // With auto the result is held and the press gives it into the hand; without, the
    // waiting result runs OnClick.
    if (automatic) {
      ASSERT_NE(quest.GetHand(), nullptr);
      EXPECT_EQ(quest.GetHand()->GetId(), "chair");
      EXPECT_EQ(quest.GetValue("lamp", "clicked"), "");
    } else {
      EXPECT_EQ(quest.GetHand(), nullptr);
      EXPECT_EQ(quest.GetValue("lamp", "clicked"), "yes");
    }
    TXmlNode saved("QUEST");
    List().SaveTasks(saved);
    const std::string text = XmlText(saved);
    EXPECT_NE(text.find(R"(type="create")"), std::string::npos);
    EXPECT_NE(text.find("function OnReady"), std::string::npos);
  }
}

// The result waits with its model's "_gray" picture, as every item does.
TEST_F(PanelTest, ACompilersResultWaitsWithItsGrayPicture) {
  LoadPanelLocation(SmallEntity("seat"),
                    Stage(Place("chair", Item("seat", "room.a") + R"(<RESULT entity="chair" model="room.small"/>)",
                                R"(type="create")")));
  auto* compiler = CastByTag<CEntityCompiler>(List().Tasks()[0].get());
  ASSERT_NE(compiler, nullptr);
  const TPanelItem* result = compiler->GetResult();
  ASSERT_NE(result, nullptr);
  ASSERT_TRUE(result->normal && result->gray);
  EXPECT_EQ(result->grayName, "room.small_gray");
  EXPECT_EQ(result->gray->source, TRect(32, 0, 40, 8));
  EXPECT_EQ(result->normal->source, TRect(0, 8, 40, 28));
}

// The hint asks for the items that wait in the list, filled, and points at the target
// of one of them and at the item itself.
TEST_F(PanelTest, TheQuestHintShowsWhereAnItemWaitingInTheListGoes) {
  CQuest& quest = LoadPanelLocation(
      SmallEntity("mug") +
          R"(<ENTITY id="sink" pick="false"><SCRIPT>function Apply(id) if id == 'mug' then return 'true' end return 'false' end</SCRIPT></ENTITY>)",
      Stage(Place("t", Item("mug", "room.small") + Item("pot", "room.small"))));
  quest.SetRect(TRect(0, 0, 1024, 768));
  Assets().Write("assets/effects/quest_hint.xml", world_test::TimedAnimationFile("", "go", 0.5f));
  CEntity* mug = Entity("mug");
  mug->TakeToHand();
  mug->PutBack();  // waits in its item; "pot" was never found
  ASSERT_NE(PlaceTask(0)->GetItemEntity("mug"), nullptr);
  EXPECT_EQ(quest.GetTasks()->CollectWaitingIds(), std::vector<std::string>{"mug"});
  EXPECT_TRUE(quest.ShowHintArrow());
  EXPECT_FALSE(quest.GetTestFlag());
  std::vector<CQuestHintEffect*> hints;
  for (CBaseEffect* effect : quest.Effects().Live())
    if (auto* hint = CastByTag<CQuestHintEffect>(effect)) hints.push_back(hint);
  ASSERT_EQ(hints.size(), 2u);  // on the sink, and on the mug's item
  EXPECT_EQ(hints[0]->GetPoint(), quest.GetCurrentView()->ToScreenPoint(Entity("sink")->GetEntityPartPos()));
}

TEST_F(PanelTest, TheItemHintWaitsThreeTenthsOfASecond) {
  CEntityTask* task = LoadCardWithItemHint(SmallEntity("mug"), Stage(Place("t", Item("mug", "room.small"))));
  ASSERT_NE(task, nullptr);
  const TPoint onItem = PointOnItem(*task, "mug");
  const TPoint onScreen = Panel().LocalToAbsolute(onItem);
  StoreCursorPosition(onScreen.x, onScreen.y);
  task->OnMouseMove(onItem);
  task->Update(0.29f);
  EXPECT_EQ(task->GetHint(), nullptr);
  task->Update(0.01f);
  EXPECT_NE(task->GetHint(), nullptr);
}

// The hover lasts while the pointer stays on the card, also beside the item, and ends
// once the pointer has left the card, even when the card gets no more moves (the
// pointer left the panel): the name bubble must not stay on screen.
TEST_F(PanelTest, TheHoverLastsUntilThePointerLeavesTheCard) {
  CEntityTask* task = LoadCardWithItemHint(SmallEntity("mug"), Stage(Place("t", Item("mug", "room.small"))));
  ASSERT_NE(task, nullptr);
  const TPoint onItem = PointOnItem(*task, "mug");
  const TPoint besideItem(onItem.x + 43, onItem.y);  // the card's margin
  ASSERT_TRUE(task->HitTest(besideItem));
  ASSERT_FALSE(task->HitItem(*task->FindItem("mug"), besideItem, false));
  auto pointAt = [&](const TPoint& local) {
    const TPoint onScreen = Panel().LocalToAbsolute(local);
    StoreCursorPosition(onScreen.x, onScreen.y);
  };
  pointAt(onItem);
  task->OnMouseMove(onItem);
  pointAt(besideItem);
  task->OnMouseMove(besideItem);
  task->Update(0.3f);
  ASSERT_NE(task->GetHint(), nullptr);
  pointAt(TPoint(besideItem.x + 200, besideItem.y + 300));
  task->Update(0.01f);
  EXPECT_EQ(task->GetHint(), nullptr);
}

// While the panel is closed an item under the pointer is left as it is: it neither
// lights up nor dims.
TEST_F(PanelTest, AClosedPanelLeavesTheItemUnderThePointerAlone) {
  LoadPanelLocation(SmallEntity("mug"), Stage(Place("t", Item("mug", "room.small"))));
  CEntityTask* task = PlaceTask(0);
  ASSERT_NE(task, nullptr);
  ASSERT_TRUE(List().TakeEntity(Entity("mug")));
  const TVec2 at = task->GetItemPos("mug");
  const TPoint onItem(static_cast<int32_t>(at.x) + 2, static_cast<int32_t>(at.y) + 10);
  Panel().SetShown(true);
  task->OnMouseMove(onItem);
  ASSERT_EQ(task->GetAnimator().GetCurrentAnimationName(), "mugon");
  Panel().SetShown(false);
  task->OnMouseMove(onItem);
  EXPECT_EQ(task->GetAnimator().GetCurrentAnimationName(), "mugon");
  task->OnMouseMove(TPoint(0, 0));
  EXPECT_EQ(task->GetAnimator().GetCurrentAnimationName(), "mugoff");
}

}  // namespace
