// The build's task line: groups and cash groups, one task shown at a time, tasks found
// finished through the script's CheckTasks, struck out and followed by the next, and the
// list saved with each group's tasks and script.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "anim/models/text_model.h"
#include "engine/xml/xml_node.h"
#include "game/quest/panel/build_content.h"
#include "game/quest/tasks/task_manager.h"
#include "game/world/effects/play_snd_effect.h"
#include "tests/anim/xml_text.h"
#include "tests/quest/panel_fixture.h"

namespace {

using quest_test::PanelTest;
using quest_test::XmlText;

// CheckTasks answers what SetAnswer gave for the id ("false" when nothing; "second":
// "true" only to the second question); the group hooks leave marks.
constexpr char kScript[] = R"(<SCRIPT content="answer = {}; asked = {}; marks = ''
function CheckTasks(id) asked[id] = (asked[id] or 0) + 1
  local a = answer[id] or 'false'
  if a == 'second' then if asked[id] == 2 then return 'true' end return 'false' end
  return a end
function SetAnswer(id, a) answer[id] = a end
function Mark(m) marks = marks .. m end
function Marks() return marks end
function Asked(id) return '' .. (asked[id] or 0) end"/>)";

class TaskManagerTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    if (IsSkipped()) return;
    for (const char* file : {"effects/task.xml", "effects/taskmanager.xml"})
      Assets().Write(std::string("assets/") + file,
                     testing_support::ReadFile(testing_support::SourceDir() / "assets" / file));
    quest_ = &LoadPanelLocation("", kScript);
  }

  // A manager loaded from the TASKLIST text.
  std::unique_ptr<CTaskManager> LoadList(const std::string& text) {
    TXmlNode document;
    anim_test::ParseXmlText("<TASKLIST " + text, document);
    std::unique_ptr<TXmlNode> element = quest_test::ChildCopy(document, "TASKLIST");
    auto manager = std::make_unique<CTaskManager>();
    if (element) manager->Load(*element, quest_->GetView("room"));
    return manager;
  }
  std::string SavedText(CTaskManager& manager) {
    TXmlNode element("TASKLIST");
    manager.Save(element);
    return XmlText(element);
  }
  std::vector<uint8_t> SavedBytes(CTaskManager& manager) {
    TXmlNode element("TASKLIST");
    manager.Save(element);
    return element.CopyOut();
  }
  std::unique_ptr<CTaskManager> Reloaded(CTaskManager& manager) {
    TXmlNode element("TASKLIST");
    manager.Save(element);
    const std::vector<uint8_t> bytes = element.CopyOut();
    TXmlNode again;
    again.Attach(bytes.data(), bytes.size());
    auto reloaded = std::make_unique<CTaskManager>();
    reloaded->Load(again, quest_->GetView("room"));
    return reloaded;
  }
  void Answer(const std::string& id, const std::string& value) { quest_->RunGlobal("SetAnswer", id, value); }
  std::string Marks() { return quest_->RunGlobal("Marks", "", ""); }
  // Frames until the task is done (a hang guard of 10 simulated seconds).
  void RunUntilDone(CTaskManager& manager, CTaskManager::CTask* task) {
    for (int frame = 0; frame < 1000 && !task->IsDone(); ++frame) manager.Update(0.01f);
  }

  CQuest* quest_ = nullptr;
};

constexpr char kTwoTasks[] = R"(curGroup="g">
  <TASKGROUP id="g"><TASK id="t1" label="first"/><TASK id="t2" label="second"/>
    <SCRIPT content="function OnComplete() RunGlobal('Mark', 'complete;', '') end"/></TASKGROUP>
  <CASH/></TASKLIST>)";

TEST_F(TaskManagerTest, ADoneListLoadsNothingAndSavesOnlyThatItIsDone) {
  auto manager = LoadList(R"(done="true"><TASKGROUP id="g"><TASK id="t"/></TASKGROUP></TASKLIST>)");
  EXPECT_TRUE(manager->IsDone());
  EXPECT_TRUE(manager->Groups().empty());
  EXPECT_EQ(manager->FindTask("t"), nullptr);
  EXPECT_EQ(SavedText(*manager), "TASKLIST done=\"true\"\nCASH\n");
}

TEST_F(TaskManagerTest, OneTaskIsShownAtATimeAndAFinishedOneIsStruckOutBeforeTheNext) {
  auto manager = LoadList(kTwoTasks);
  ASSERT_EQ(manager->VisibleTasks().size(), 2u);
  CTaskManager::CTask* first = manager->VisibleTasks()[0];
  CTaskManager::CTask* second = manager->VisibleTasks()[1];
  EXPECT_EQ(manager->GetCurrentTask(), first);
  EXPECT_TRUE(first->IsShown());
  EXPECT_FALSE(second->IsShown());

  EXPECT_FALSE(manager->CheckTask("t1"));  // CheckTasks says "false"
  Answer("t1", "true");
  EXPECT_TRUE(manager->CheckTask("t1"));
  EXPECT_TRUE(first->IsGone());
  // The strike-out waits for the label's own animation to end.
  for (int frame = 0; frame < 1000 && first->GetAnimator().GetCurrentAnimationName() != "line"; ++frame)
    manager->Update(0.01f);
  EXPECT_EQ(first->GetAnimator().GetCurrentAnimationName(), "line");
  for (CBaseEffect* effect : quest_->Effects().Live())
    EXPECT_EQ(CastByTag<CPlaySndEffect>(effect), nullptr) << "the strike-out is silent";
  RunUntilDone(*manager, first);
  ASSERT_TRUE(first->IsDone());
  manager->Update(0.01f);
  EXPECT_EQ(manager->GetCurrentTask(), second);
  EXPECT_TRUE(second->IsShown());
  EXPECT_EQ(Marks(), "");  // the group still has a task to do

  Answer("t2", "true");
  ASSERT_TRUE(manager->CheckTask("t2"));
  RunUntilDone(*manager, second);
  manager->Update(0.01f);
  EXPECT_EQ(Marks(), "complete;");
  EXPECT_TRUE(manager->GetCurrentGroup()->IsCompleted());
  EXPECT_TRUE(manager->IsDone());  // the last group, and no cash group waits
}

// The tasks of a group come in 0.2 s apart: a task's label stays out of sight until its
// delay has passed, and only then fades in.
TEST_F(TaskManagerTest, ALabelFadesInOnlyOnceItsDelayHasPassed) {
  auto manager = LoadList(kTwoTasks);
  ASSERT_EQ(manager->VisibleTasks().size(), 2u);
  CTaskManager::CTask* second = manager->VisibleTasks()[1];  // the group's second: 0.2 s
  auto label = [&] { return second->GetAnimator().GetHandleFloat("itext.trans"); };
  auto run = [&](int steps) {
    for (int i = 0; i < steps; ++i) second->Update(0.01f);
  };
  second->Show();
  run(15);
  EXPECT_EQ(label(), 0.0f);
  run(10);
  EXPECT_GT(label(), 0.0f);
  EXPECT_LT(label(), 0.5f);
  run(50);
  EXPECT_FLOAT_EQ(label(), 1.0f);
  EXPECT_FALSE(second->GetAnimator().GetCurrentAnimation()->IsPlaying());
}

TEST_F(TaskManagerTest, AMajorTaskShowsTheStagesLeftAndFinishesWithTheLast) {
  auto manager =
      LoadList(R"(curGroup="g"><TASKGROUP id="g"><MAJORTASK id="big" label="big" stages="3"/></TASKGROUP></TASKLIST>)");
  auto* major = CastByTag<CTaskManager::CMajorTask>(manager->FindTask("big"));
  ASSERT_NE(major, nullptr);
  Answer("big", "2");
  EXPECT_FALSE(major->IsTaskDone());
  auto* indicator = CastByTag<CText>(major->GetAnimator().GetModel("indicator"));
  ASSERT_NE(indicator, nullptr);
  const std::string shown = indicator->GetText();
  EXPECT_EQ(shown.substr(shown.size() - 1), "1");
  EXPECT_NE(shown.find("left_stages"), std::string::npos);
  Answer("big", "3");
  EXPECT_TRUE(major->IsTaskDone());
  EXPECT_FLOAT_EQ(major->GetStageFraction(), 1.0f / 3.0f);
}

// A task of no stages is finished by a CheckTasks of "0"; its stage fraction, 1 / 0,
// is infinite and nothing reads it.
TEST_F(TaskManagerTest, AMajorTaskOfNoStagesIsDoneAtNoneFinished) {
  if (IsSkipped()) return;
  auto manager = LoadList(
      R"(curGroup="g"><TASKGROUP id="g"><MAJORTASK id="none" label="none" stages="0"/></TASKGROUP></TASKLIST>)");
  auto* major = CastByTag<CTaskManager::CMajorTask>(manager->FindTask("none"));
  ASSERT_NE(major, nullptr);
  EXPECT_TRUE(std::isinf(major->GetStageFraction()));
  Answer("none", "0");
  EXPECT_TRUE(major->IsTaskDone());
}

// The strike through a finished task is what the task file draws in its "line": the
// task only makes "line" current, and writes nothing into it.
TEST_F(TaskManagerTest, TheStrikeIsDrawnByTheTaskFileAlone) {
  if (IsSkipped()) return;
  std::string file = testing_support::ReadFile(testing_support::SourceDir() / "assets/effects/task.xml");
  const std::string sprite = R"(<MODEL type="sprite" id="line" texture="effects/task_strike" trans="0"/>)";
  const size_t at = file.find(sprite);
  ASSERT_NE(at, std::string::npos);
  file.replace(at, sprite.size(), R"(<MODEL type="text" id="line" text="~~~~" size="16" trans="0"/>)");
  Assets().Write("assets/effects/task.xml", file);
  auto manager = LoadList(kTwoTasks);
  CTaskManager::CTask* first = manager->VisibleTasks()[0];
  auto* line = CastByTag<CText>(first->GetAnimator().GetModel("line"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetText(), "~~~~");
  Answer("t1", "true");
  ASSERT_TRUE(manager->CheckTask("t1"));
  for (int frame = 0; frame < 1000 && first->GetAnimator().GetCurrentAnimationName() != "line"; ++frame)
    manager->Update(0.01f);
  EXPECT_EQ(first->GetAnimator().GetCurrentAnimationName(), "line");
  EXPECT_EQ(line->GetText(), "~~~~");
}

TEST_F(TaskManagerTest, TasksSharingAnIdAreTestedFirstNotDoneFirst) {
  auto manager =
      LoadList(R"(curGroup="g"><TASKGROUP id="g"><TASK id="same"/><TASK id="same"/></TASKGROUP></TASKLIST>)");
  // The first question answers "false", the second "true".
  Answer("same", "second");
  EXPECT_TRUE(manager->CheckTask("same"));
  EXPECT_FALSE(manager->VisibleTasks()[0]->IsGone());
  EXPECT_TRUE(manager->VisibleTasks()[1]->IsGone());
}

// A group's save keeps its tasks and script, never whether it was started or starts by
// itself: a reloaded group is neither, so the walk passes over it. A content that goes
// on to its next group after a save asks for it by name (ActivateTaskGroup).
TEST_F(TaskManagerTest, ASavedGroupComesBackNeitherStartedNorAutomatic) {
  auto manager = LoadList(R"(>
    <TASKGROUP id="a" auto="true" need_level="2"><TASK id="t" label="x" gone="true"/>
      <SCRIPT content="function OnActivate() RunGlobal('Mark', 'a;', '') end"/></TASKGROUP>
    <TASKGROUP id="b" auto="true"><TASK id="u" label="y"/>
      <SCRIPT content="function OnActivate() RunGlobal('Mark', 'b;', '') end"/></TASKGROUP></TASKLIST>)");
  const std::string saved = SavedText(*manager);
  EXPECT_NE(saved.find("TASKGROUP id=\"a\"\n"), std::string::npos) << saved;
  for (const char* attribute : {"auto", "activated", "need_level"})
    EXPECT_EQ(saved.find(attribute), std::string::npos) << attribute << " in " << saved;
  EXPECT_NE(saved.find("TASK id=\"t\" label=\"x\" gone=\"true\""), std::string::npos) << saved;
  ASSERT_NE(saved.find("SCRIPT"), std::string::npos) << saved;
  EXPECT_NE(saved.find("CASH"), std::string::npos);  // written also without cash groups

  // Not yet started when saved: it comes back without auto and nothing starts it.
  auto reloaded = Reloaded(*manager);
  ASSERT_EQ(reloaded->Groups().size(), 2u);
  EXPECT_FALSE(reloaded->Groups()[0]->IsAuto());
  EXPECT_TRUE(reloaded->Groups()[0]->Tasks()[0]->IsGone());
  reloaded->ActivateNextGroup();
  EXPECT_EQ(Marks(), "");
  EXPECT_EQ(reloaded->GetCurrentGroup(), nullptr);

  // Started and current when saved: it comes back current, not started, and the walk
  // passes over it without starting it or the next one.
  manager->ActivateNextGroup();
  EXPECT_EQ(Marks(), "a;");
  auto again = Reloaded(*manager);
  EXPECT_EQ(again->GetCurrentGroup(), again->Groups()[0].get());
  EXPECT_FALSE(again->Groups()[0]->IsActivated());
  again->ActivateNextGroup();
  EXPECT_EQ(Marks(), "a;");
  EXPECT_EQ(again->GetCurrentGroup(), again->Groups()[0].get());
}

// Starting a group asks CheckTasks about each of its tasks, but a task it answers for
// is only struck out once the script's CheckTask tests it (the room's script does so
// right after it starts the group).
TEST_F(TaskManagerTest, ATaskFinishedBeforeItsGroupStartsWaitsForItsCheckTask) {
  auto manager = LoadList(R"(>
    <TASKGROUP id="floor" auto="true"><TASK id="sweep" label="x"/></TASKGROUP>
    <TASKGROUP id="furniture" auto="true"><TASK id="piano" label="y"/><TASK id="cactus" label="z"/></TASKGROUP>
    </TASKLIST>)");
  manager->ActivateNextGroup();
  ASSERT_EQ(manager->GetCurrentTask()->GetId(), "sweep");
  Answer("piano", "true");
  EXPECT_FALSE(manager->CheckTask("piano"));  // bought: no such task shown yet
  Answer("sweep", "true");
  ASSERT_TRUE(manager->CheckTask("sweep"));
  RunUntilDone(*manager, manager->GetCurrentTask());
  const std::string askedBefore = quest_->RunGlobal("Asked", "piano", "");
  manager->ActivateNextGroup();  // the next entry into the room
  CTaskManager::CTask* piano = manager->GetCurrentTask();
  ASSERT_NE(piano, nullptr);
  ASSERT_EQ(piano->GetId(), "piano");
  EXPECT_NE(quest_->RunGlobal("Asked", "piano", ""), askedBefore) << "the walk asks about the piano";
  EXPECT_FALSE(piano->IsGone());
  for (int frame = 0; frame < 50; ++frame) manager->Update(0.01f);
  EXPECT_FALSE(piano->IsDone());

  EXPECT_TRUE(manager->CheckTask("piano"));
  RunUntilDone(*manager, piano);
  for (int frame = 0; frame < 10; ++frame) manager->Update(0.01f);
  ASSERT_NE(manager->GetCurrentTask(), nullptr);
  EXPECT_EQ(manager->GetCurrentTask()->GetId(), "cactus");
  EXPECT_FALSE(manager->GetCurrentTask()->IsGone());
}

TEST_F(TaskManagerTest, ASaveOfAReloadedListIsByteEqualAndATaskFoundGoneAfterAReloadStaysGone) {
  auto manager = LoadList(R"(curGroup="g">
    <TASKGROUP id="g"><TASK id="t1" label="first" gone="false"><NOTE text="kept"/></TASK><TASK id="t2"/></TASKGROUP>
    </TASKLIST>)");
  auto reloaded = Reloaded(*manager);
  EXPECT_EQ(SavedBytes(*reloaded), SavedBytes(*manager));
  EXPECT_EQ(SavedBytes(*Reloaded(*reloaded)), SavedBytes(*manager));
  const std::string saved = SavedText(*reloaded);
  EXPECT_NE(saved.find("NOTE text=\"kept\""), std::string::npos) << saved;

  Answer("t1", "true");
  ASSERT_TRUE(reloaded->CheckTask("t1"));
  auto gone = Reloaded(*reloaded);
  ASSERT_NE(gone->FindTask("t1"), nullptr);
  EXPECT_TRUE(gone->FindTask("t1")->IsGone());
  EXPECT_FALSE(gone->FindTask("t2")->IsGone());
  EXPECT_EQ(SavedBytes(*Reloaded(*gone)), SavedBytes(*gone));
}

TEST_F(TaskManagerTest, CashGroupsAreReleasedInOrderAndAnEmptyListIsSafe) {
  auto manager = LoadList(R"(><TASKGROUP id="g"/><CASH><TASKGROUP id="c1"/><TASKGROUP id="c2" done="true"/>
    <TASKGROUP id="c3"/></CASH></TASKLIST>)");
  EXPECT_FALSE(manager->HasGroup("c1"));
  EXPECT_EQ(manager->TakeCashGroup(), "c1");
  EXPECT_EQ(manager->TakeCashGroup(), "c3");
  EXPECT_EQ(manager->TakeCashGroup(), "c3");  // none left: the last group's id
  EXPECT_TRUE(manager->HasGroup("c1"));

  auto empty = LoadList("/>");
  EXPECT_EQ(empty->TakeCashGroup(), "");
  EXPECT_FALSE(empty->CheckTask("x"));
  empty->ActivateGroup("missing", true, "");
  empty->ActivateNextGroup();
  empty->LayoutTasks();
  empty->Update(0.1f);
  empty->DrawTasks();
  EXPECT_EQ(empty->GetCurrentTask(), nullptr);
  EXPECT_EQ(SavedText(*empty), "TASKLIST\nCASH\n");
}

TEST_F(TaskManagerTest, TheCurrentTaskLoadsItsPlacementWorkIntoTheTaskList) {
  Assets().Write("assets/quests/quest_panel/panel.xml",
                 std::string(R"(<QUEST><VIEW name="room" type="base" tex="back">)") + quest_test::SmallEntity("cup") +
                     "</VIEW>" + kScript + "</QUEST>");
  location_ = std::make_unique<CQuest>();
  location_->LoadQuest("panel");
  quest_ = location_.get();
  auto manager = LoadList(R"(curGroup="g"><TASKGROUP id="g"><TASK id="t">
    <PLACE id="shelf"><ITEM entity="cup" model="room.small"/></PLACE></TASK></TASKGROUP></TASKLIST>)");
  ASSERT_NE(manager->GetTaskListPanel(), nullptr);
  ASSERT_EQ(manager->GetTaskListPanel()->Tasks().size(), 1u);
  EXPECT_EQ(manager->GetTaskListPanel()->Tasks()[0]->GetName(), "shelf");
  // A saved current task keeps the panel as the view saved it instead.
  auto kept = LoadList(R"(curGroup="g" curTask="t"><TASKGROUP id="g"><TASK id="t">
    <PLACE id="shelf"><ITEM entity="cup" model="room.small"/></PLACE></TASK></TASKGROUP></TASKLIST>)");
  EXPECT_TRUE(kept->GetTaskListPanel()->Tasks().empty());
}

}  // namespace
