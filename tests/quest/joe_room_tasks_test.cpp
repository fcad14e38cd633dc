// Joe's room in the build mode with its own task list and the tools shop: the tidying
// group starts by itself, a brush is bought, and once the rubbish is gone the trash task
// is struck out and the next task comes up. In both restaurants' rooms every piece of
// rubbish fills whole bins.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "anim/models/text_model.h"
#include "engine/settings/game_progress.h"
#include "engine/xml/xml_node.h"
#include "game/quest/build.h"
#include "game/quest/panel/build_content.h"
#include "game/quest/panel/trash_task.h"
#include "game/quest/tasks/task_manager.h"
#include "game/quest/tools/tool_item.h"
#include "game/quest/tools/tools_content.h"
#include "game/quest/tools/tools_panel.h"
#include "game/world/build_view.h"
#include "game/world/entity.h"
#include "tests/quest/panel_fixture.h"

namespace {

using quest_test::PanelTest;

// The build, with a way to give it the script the build mode will bring.
class CScriptedBuild : public CBuild {
 public:
  using CBuild::CBuild;
  using CQuestHost::LoadScript;
};

class JoeRoomTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    if (IsSkipped()) return;
    const std::filesystem::path source = testing_support::SourceDir() / "assets";
    for (const char* file :
         {"effects/task.xml", "effects/taskmanager.xml", "effects/trash_task.xml", "effects/action_task.xml",
          "effects/trash_empty.png", "effects/trash_half.png", "effects/trash_full.png", "effects/action_veil.png",
          "effects/tools_move.xml", "effects/fade_view.xml", "tools/batch_1.png", "tools/tools.xml",
          "quests/build_joe/joe.xml", "quests/build_western/western.xml"})
      Assets().Write(std::string("assets/") + file, testing_support::ReadFile(source / file));
    for (const char* room : {"quests/build_joe/room/", "quests/build_western/room/"})
      for (const auto& entry : std::filesystem::directory_iterator(source / room))
        Assets().Write("assets/" + std::string(room) + entry.path().filename().string(),
                       testing_support::ReadFile(entry.path()));
    for (const char* file : {"page0.png", "batch.xml", "layers.xml"})
      Assets().Write(std::string("assets/tools/") + file, testing_support::ReadFile(source / "tools" / file));
    progress_ = StartGameProgress(settings_);
  }
  void TearDown() override {
    tools_.reset();
    toolsView_.reset();
    build_.reset();
    PanelTest::TearDown();
  }

  TGameProgress* progress_ = nullptr;
  std::unique_ptr<CScriptedBuild> build_;
  std::unique_ptr<CView> toolsView_;
  std::unique_ptr<CToolsPanel> tools_;
};

TEST_F(JoeRoomTest, ABrushIsBoughtAndTheTrashTaskIsStruckOutOnceTheRubbishIsGone) {
  build_ = std::make_unique<CScriptedBuild>();
  build_->LoadBuild("joe");
  auto* room = CastByTag<CBuildView>(build_->GetView("room"));
  ASSERT_NE(room, nullptr);
  CTaskManager* tasks = room->GetTaskManager();
  ASSERT_NE(tasks, nullptr);
  ASSERT_EQ(tasks->Groups().size(), 2u);
  EXPECT_TRUE(tasks->CashGroups().empty()) << "the room has no group held back for cash";
  tasks->ActivateNextGroup();
  ASSERT_NE(tasks->GetCurrentTask(), nullptr);
  EXPECT_EQ(tasks->GetCurrentTask()->GetId(), "clean_floor");
  CBuildContent& list = *tasks->GetTaskListPanel();
  // One card per task: the rubbish bins fill the strip.
  ASSERT_EQ(list.Tasks().size(), 1u);
  EXPECT_EQ(list.Tasks()[0]->GetKind(), "TRASH");
  auto* rubbish = CastByTag<CTrashTask>(list.Tasks()[0].get());
  ASSERT_NE(rubbish, nullptr);
  std::vector<std::string> pieces;
  for (const auto& [id, entity] : rubbish->Items()) pieces.push_back(id);

  // The tools: their pictures are the build's layers "tools.<name>".
  TXmlNode viewElement("VIEW");
  viewElement.SetAttribute("name", "tools");
  viewElement.SetAttribute("type", "base");
  viewElement.SetAttribute("tex", "background");
  build_->LoadLayers(viewElement, "tools/");
  toolsView_ = std::make_unique<CView>(viewElement, build_.get());
  tools_ = std::make_unique<CToolsPanel>(build_.get(), toolsView_.get());
  TXmlNode file;
  ASSERT_TRUE(TXmlNode::LoadXml("tools/tools.xml", file));
  auto toolsElement = quest_test::ChildCopy(file, "TOOLS");
  ASSERT_NE(toolsElement, nullptr);
  CToolsContent& shop = tools_->GetTools();
  shop.LoadTasks(*toolsElement);
  CToolItem* brush = shop.FindItem("brush:brush");
  ASSERT_NE(brush, nullptr);
  progress_->mMoney = 500.0f;
  brush->BuyTool("buy");
  EXPECT_FLOAT_EQ(progress_->mMoney, 500.0f - static_cast<float>(brush->GetPrice()));
  ASSERT_NE(shop.FindEntity("brush:brush"), nullptr);

  // The build's CheckTasks: the floor is clean once its rubbish is gone.
  build_->LoadScript(
      "function CheckTasks(id) if id == 'clean_floor' and Exist('paper') ~= 'true' and Exist('peel') ~= 'true' "
      "then return 'true' end return 'false' end");
  EXPECT_FALSE(tasks->CheckTask("clean_floor"));
  for (const std::string& piece : pieces) build_->DeleteObj(piece);
  room->Update(0.01f);
  ASSERT_TRUE(tasks->CheckTask("clean_floor"));
  CTaskManager::CTask* floor = tasks->GetCurrentTask();
  for (int frame = 0; frame < 2000 && !floor->IsDone(); ++frame) {
    list.Update(0.01f);
    tasks->Update(0.01f);
  }
  EXPECT_TRUE(floor->IsDone());  // struck out and faded
  tasks->Update(0.01f);
  ASSERT_NE(tasks->GetCurrentTask(), nullptr);
  EXPECT_EQ(tasks->GetCurrentTask()->GetId(), "scrub_stain");
  ASSERT_EQ(list.Tasks().size(), 1u);
  EXPECT_EQ(list.Tasks()[0]->GetKind(), "ACTION");  // the stain's card
}

// Mends: one of a room's two pieces of rubbish turned two and a half bins of the five
// green. Each room lists a number of pieces that shares the five bins out whole, so
// every piece picked up turns the same whole number of bins green and none half-way.
TEST_F(JoeRoomTest, EveryPieceOfEachRoomsRubbishFillsWholeBins) {
  for (const char* restaurant : {"joe", "western"}) {
    SCOPED_TRACE(restaurant);
    build_ = std::make_unique<CScriptedBuild>();
    build_->LoadBuild(restaurant);
    auto* room = CastByTag<CBuildView>(build_->GetView("room"));
    ASSERT_NE(room, nullptr);
    CTaskManager* tasks = room->GetTaskManager();
    ASSERT_NE(tasks, nullptr);
    tasks->ActivateNextGroup();
    CBuildContent& list = *tasks->GetTaskListPanel();
    ASSERT_EQ(list.Tasks().size(), 1u);
    auto* rubbish = CastByTag<CTrashTask>(list.Tasks()[0].get());
    ASSERT_NE(rubbish, nullptr);
    std::vector<std::string> pieces;
    for (const auto& [id, entity] : rubbish->Items()) pieces.push_back(id);
    ASSERT_FALSE(pieces.empty());
    size_t cleared = 0;
    for (const std::string& piece : pieces) {
      ASSERT_NE(build_->FindEntity(piece), nullptr) << piece;
      build_->DeleteObj(piece);
      room->Update(0.01f);
      rubbish->Update(0.01f);
      ++cleared;
      size_t green = 0;
      for (int icon = 0; icon < CTrashTask::kIconCount; ++icon) {
        EXPECT_NE(rubbish->IconState(icon), 2) << "bin " << icon << " half full after " << piece;
        if (rubbish->IconState(icon) == 3) ++green;
      }
      EXPECT_EQ(green * pieces.size(), cleared * CTrashTask::kIconCount)
          << green << " green bins after " << cleared << " of " << pieces.size() << " pieces";
    }
    build_.reset();
  }
}

// Both rooms finish their first group after a save and a reload (a reloaded group is
// neither started nor automatic), then go on to the furniture, counting what was bought
// for it while the floor was the task, and keep it through the next reload.
TEST_F(JoeRoomTest, AfterAReloadTheFirstGroupGoesOnToTheFurnitureAndCountsWhatWasBought) {
  struct {
    const char* room;
    std::vector<std::string> rubbish;
    const char* boughtEarly;
    const char* furnitureTask;
    bool struckOut;  // the early purchase finishes the task (else it counts one stage)
  } const rows[] = {{"joe", {"paper", "peel", "can", "cup", "wrapper"}, "sofa", "make_cosy", false},
                    {"western", {"bottle", "hay", "tin", "rag", "card"}, "piano", "buy_piano", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.room);
    auto open = [this, &row]() -> CTaskManager* {
      build_ = std::make_unique<CScriptedBuild>();
      build_->LoadBuild(row.room);
      auto* room = CastByTag<CBuildView>(build_->GetView("room"));
      CTaskManager* tasks = room ? room->GetTaskManager() : nullptr;
      if (tasks) tasks->ActivateNextGroup();  // entering the room
      return tasks;
    };
    CTaskManager* tasks = open();
    ASSERT_NE(tasks, nullptr);
    const std::string firstGroup = tasks->GetCurrentGroup()->GetId();
    CBaseEntity* early = build_->FindEntity(row.boughtEarly);
    ASSERT_NE(early, nullptr);
    early->SetValue("placed", "true");
    build_->SaveQuest();
    tasks = open();
    ASSERT_NE(tasks->GetCurrentGroup(), nullptr);
    ASSERT_EQ(tasks->GetCurrentGroup()->GetId(), firstGroup);

    // Every task of the first group finished as the player would: the rubbish binned,
    // the stain scrubbed.
    std::vector<std::string> firstTasks;
    for (const auto& task : tasks->GetCurrentGroup()->Tasks()) firstTasks.push_back(task->GetId());
    for (const std::string& piece : row.rubbish) build_->DeleteObj(piece);
    if (CBaseEntity* stain = build_->FindEntity("stain")) stain->SetValue("done", "true");
    for (const std::string& id : firstTasks) {
      build_->CheckTaskDone(id);
      for (int frame = 0; frame < 3000 && tasks->GetCurrentTask() && tasks->GetCurrentTask()->GetId() == id; ++frame) {
        tasks->GetTaskListPanel()->Update(0.01f);
        tasks->Update(0.01f);
      }
      EXPECT_NE(tasks->GetCurrentTask()->GetId(), id) << "found finished: " << build_->RunGlobal("CheckTasks", id, "");
    }
    ASSERT_NE(tasks->GetCurrentGroup(), nullptr);
    EXPECT_EQ(tasks->GetCurrentGroup()->GetId(), "furniture");
    CTaskManager::CTask* furniture = tasks->FindTask(row.furnitureTask);
    ASSERT_NE(furniture, nullptr);
    EXPECT_EQ(furniture->IsGone(), row.struckOut);
    if (auto* major = CastByTag<CTaskManager::CMajorTask>(furniture)) {
      auto* indicator = CastByTag<CText>(major->GetAnimator().GetModel("indicator"));
      ASSERT_NE(indicator, nullptr);
      EXPECT_EQ(indicator->GetText().back(), '1') << "one stage left: " << indicator->GetText();
    }

    build_->SaveQuest();
    tasks = open();
    ASSERT_NE(tasks->GetCurrentGroup(), nullptr);
    EXPECT_EQ(tasks->GetCurrentGroup()->GetId(), "furniture") << "the furniture stays the task after a reload";
    build_.reset();
  }
}

}  // namespace
