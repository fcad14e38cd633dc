// Delayed and deferred actions in the quest: delays that fire after their time, one
// finished effect removed per frame, the held entity's one step a frame, what finishing
// all effects keeps, Lua chunks in a state of their own, and entities deleted after
// their hide animation.

#include <gtest/gtest.h>

#include <string>

#include "anim/core/animation.h"
#include "game/quest/event_manager.h"
#include "game/world/effects/pricer.h"
#include "game/world/entity.h"
#include "game/world/view.h"
#include "tests/quest/quest_fixture.h"

namespace {

using quest_test::QuestTest;

constexpr char kRoom[] = R"(<VIEW name="room" type="base" tex="back"><ENTITY id="box"/></VIEW>
<SCRIPT content="secret = 'kept'"/>)";

class QuestDelays : public QuestTest {
 protected:
  CQuest& Load() {
    Assets().Write("assets/effects/entity_hide.xml",
                   testing_support::ReadFile(testing_support::SourceDir() / "assets/effects/entity_hide.xml"));
    return LoadLocation("test", kRoom);
  }
  std::string Box(const std::string& key) { return Quest().GetValue("box", key); }
};

TEST_F(QuestDelays, ADelayFiresInTheFirstUpdatePastItsTimeAndZeroOnTheFirstPositiveStep) {
  CQuest& quest = Load();
  quest.DelayAction("1", "SetValue('box', 'late', 'yes')");
  quest.Update(0.5f);
  quest.Update(0.5f);
  EXPECT_EQ(Box("late"), "");  // exactly 1000 ms is not enough
  quest.Update(0.001f);
  EXPECT_EQ(Box("late"), "yes");

  quest.DelayAction("0", "SetValue('box', 'now', 'yes')");
  quest.Update(0.0f);
  EXPECT_EQ(Box("now"), "");
  quest.Update(0.01f);
  EXPECT_EQ(Box("now"), "yes");

  // A time that is no number is never exceeded: the text waits for the finish-all.
  quest.DelayAction("nan", "SetValue('box', 'never', 'yes')");
  for (int frame = 0; frame < 5; ++frame) quest.Update(1.0f);
  EXPECT_EQ(Box("never"), "");
  quest.FinishEffects();
  EXPECT_EQ(Box("never"), "yes");
}

TEST_F(QuestDelays, OneFinishedEffectLeavesPerFrameInListOrder) {
  CQuest& quest = Load();
  const size_t before = quest.Effects().Size();
  quest.DelayAction("0", "SetValue('box', 'order', GetValue('box', 'order') .. 'a')");
  quest.DelayAction("0", "SetValue('box', 'order', GetValue('box', 'order') .. 'b')");
  quest.Update(0.01f);
  EXPECT_EQ(Box("order"), "a");
  EXPECT_EQ(quest.Effects().Size(), before + 1);
  quest.Update(0.01f);
  EXPECT_EQ(Box("order"), "ab");
  EXPECT_EQ(quest.Effects().Size(), before);
}

TEST_F(QuestDelays, TheHeldEntityMovesOnByOneStepAFrame) {
  Assets().Write("assets/effects/held_turn.xml",
                 world_test::TimedAnimationFile(R"(<MODEL type="sprite" id="entity"/>)", "turn", 1.0f));
  CQuest& quest = LoadLocation("test", R"(<VIEW name="room" type="base" tex="back">
  <ENTITY id="box" animator="effects/held_turn.xml!turn"/></VIEW>)");
  CEntity* box = Entity("box");
  ASSERT_NE(box, nullptr);
  quest.GetView("room")->DetachEntity(box);
  box->SetState(kEntityInHand);
  quest.TakeIntoHand(box);
  CAnimator::CAnim* turn = box->GetAnimator() ? box->GetAnimator()->GetCurrentAnimation() : nullptr;
  ASSERT_NE(turn, nullptr);
  const float before = turn->GetTime();
  quest.Update(0.25f);
  EXPECT_FLOAT_EQ(turn->GetTime() - before, 0.25f);
}

TEST_F(QuestDelays, FinishingAllRunsDelayedTextAndKeepsThePriceLabel) {
  CQuest& quest = Load();
  auto* price = new CPricer(Entity("box"));
  quest.AddEffect(price);
  quest.DelayAction("60", "SetValue('box', 'finished', 'yes')");
  quest.FinishEffects();
  EXPECT_EQ(Box("finished"), "yes");
  // The location's character stays too.
  ASSERT_EQ(quest.Effects().Size(), 2u);
  EXPECT_EQ(quest.Effects().Live().back(), price);
}

// The quest's pending event (a dialog a script opened that has not reported back) was
// never seen by the price label, which stayed shown over the dialog.
TEST_F(QuestDelays, APriceLabelFadesOutWhileADialogIsPending) {
  Assets().Write("assets/effects/pricer.xml", R"(<ANIMATOR>
  <MODEL type="text" id="text"/><MODEL type="v2_comm_handle" id="pos"/><MODEL type="f_comm_handle" id="trans"/>
</ANIMATOR>)");
  Assets().Write("assets/effects/owner.xml", R"(<ANIMATOR>
  <MODEL type="sprite" id="entity"/><MODEL type="v2_comm_handle" id="pos"/><MODEL type="f_comm_handle" id="trans"/>
</ANIMATOR>)");
  CQuest& quest = Load();
  CEntity* box = Entity("box");
  box->SetAnimator("effects/owner.xml", "");
  AsFloatHandle(box->GetAnimator()->GetHandle("trans.h"))->SetValue(0.75f);
  auto* price = new CPricer(box);
  quest.AddEffect(price);
  auto labelTrans = [&] {
    price->Update(0.0f);
    return price->GetAnimator()->GetHandleFloat("trans.h");
  };
  EXPECT_FLOAT_EQ(labelTrans(), 0.75f);
  quest.Events().SetPending(TEvent("ModalText"));
  EXPECT_FLOAT_EQ(labelTrans(), 0.0f);
  quest.Events().ClearPending();
  EXPECT_FLOAT_EQ(labelTrans(), 0.75f);
}

TEST_F(QuestDelays, AChunkSeesTheFunctionsButNoGlobalOfTheQuestScript) {
  CQuest& quest = Load();
  EXPECT_EQ(quest.RunGlobal("Missing", "", ""), "false");
  quest.RunScriptChunk("if secret == nil then SetValue('box', 'secret', 'unseen') end leaked = 'x'");
  EXPECT_EQ(Box("secret"), "unseen");
  quest.RunScriptChunk("if leaked == nil then SetValue('box', 'leaked', 'no') end");
  EXPECT_EQ(Box("leaked"), "no");
}

TEST_F(QuestDelays, AnAnimatedDeleteWaitsForTheHideAnimation) {
  CQuest& quest = Load();
  quest.SetValue("box", "animator", "effects/entity_show.xml!show");
  quest.AnimDeleteObj("box", "");
  // The hide animator is the entity's own: the value of the script's SetAnimator stays.
  EXPECT_EQ(Box("animator"), "effects/entity_show.xml!show");
  for (int frame = 0; frame < 10; ++frame) quest.UpdateTree(0.02f);
  EXPECT_NE(quest.FindEntity("box"), nullptr);  // 0.2 s into a 0.4 s fade
  for (int frame = 0; frame < 30; ++frame) quest.UpdateTree(0.02f);
  EXPECT_EQ(quest.FindEntity("box"), nullptr);
}

}  // namespace
