// Joe's room tidied in the started engine by clicks alone: the welcome clicked away,
// the tools panel opened, closed and opened again by its button, a brush bought in the
// shop and sent back to its rack, and the rubbish clicked into the bin, one green bin a
// piece, until the floor task is struck out and the next task is current, whose line
// says that scrubbing the stain is a drag (plain clicks with the brush leave it as it was).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/engine_frame.h"
#include "engine/assets/batch.h"
#include "engine/settings/game_progress.h"
#include "game/quest/build.h"
#include "game/quest/panel/build_content.h"
#include "game/quest/panel/trash_task.h"
#include "game/quest/tasks/task_manager.h"
#include "game/quest/tools/tool_item.h"
#include "game/quest/tools/tools_content.h"
#include "game/quest/tools/tools_panel.h"
#include "game/screens/map/game_map.h"
#include "game/world/build_view.h"
#include "game/world/clean_entity.h"
#include "game/world/entity.h"
#include "tests/play/build_room_reads.h"
#include "tests/support/game/map_play_fixture.h"
#include "tests/support/game/screen_input.h"

namespace {

class JoeTidyPlay : public MapPlayStart {
 protected:
  static CToolsPanel* ToolsOf(CBuild* build) { return CastByTag<CToolsPanel>(build->GetToolsPanel()); }
  static void WaitForTheSlide(CToolsPanel* tools) {
    RunFramesUntil([tools] { return !tools->IsMoving(); });
  }
};

TEST_F(JoeTidyPlay, ABrushIsBoughtAndTheRubbishClickedAwayUntilTheFloorTaskIsStruckOut) {
  ASSERT_NE(CurrentGameMap, nullptr);
  CBuild* build = EnterJoesBuild();
  ASSERT_NE(build, nullptr);

  CToolsPanel* tools = ToolsOf(build);
  ASSERT_NE(tools, nullptr);
  EXPECT_FALSE(tools->IsShown());  // the welcome leaves the opening to the player
  // The tools button opens the panel, closes it and opens it again.
  for (const bool open : {true, false, true}) {
    screen_input::Click(950, 20);
    WaitForTheSlide(tools);
    ASSERT_EQ(tools->IsShown(), open);
  }
  EXPECT_EQ(tools->GetAbsRect().left, CToolsPanel::kOpenLeft);

  auto* room = CastByTag<CBuildView>(build->GetCurrentView());
  ASSERT_NE(room, nullptr);
  CTaskManager* tasks = room->GetTaskManager();
  ASSERT_NE(tasks, nullptr);
  ASSERT_NE(tasks->GetCurrentTask(), nullptr);
  CTaskManager::CTask* floor = tasks->GetCurrentTask();
  ASSERT_EQ(floor->GetId(), "clean_floor");

  // The brush's shop item, bought by a click: paid for, in the hand, the panel gone.
  CToolItem* brush = tools->GetTools().FindItem("brush:brush");
  ASSERT_NE(brush, nullptr);
  const float money = GetGameProgress()->mMoney;
  ASSERT_GE(money, static_cast<float>(brush->GetPrice()));
  screen_input::Click(700, 90);
  EXPECT_FLOAT_EQ(GetGameProgress()->mMoney, money - static_cast<float>(brush->GetPrice()));
  ASSERT_NE(build->GetHand(), nullptr);
  EXPECT_EQ(build->GetHand()->GetValue("tool_id"), "brush:brush");
  WaitForTheSlide(tools);
  EXPECT_FALSE(tools->IsShown());
  // A held tool takes no rubbish: the tools button sends it back to its rack.
  screen_input::Click(950, 20);
  RunFramesUntil([build] { return !build->GetHand(); });
  ASSERT_EQ(build->GetHand(), nullptr);
  EXPECT_FALSE(tools->IsShown());

  // The rubbish and the stain lie above the build panel and clear of the open tools
  // panel; each piece of rubbish goes to the bin on a click and turns one of the five
  // bins on the strip green, none of them half-way.
  ASSERT_NE(tasks->GetTaskListPanel(), nullptr);
  ASSERT_EQ(tasks->GetTaskListPanel()->Tasks().size(), 1u);
  auto* bins = CastByTag<CTrashTask>(tasks->GetTaskListPanel()->Tasks()[0].get());
  ASSERT_NE(bins, nullptr);
  const TRect panel = build->GetBuildPanel()->GetAbsRect();
  const TRect shop(CToolsPanel::kOpenLeft, CToolsPanel::kTop, 1024, tools->GetAbsRect().bottom);
  std::vector<std::string> pieces(build_room::kJoesRubbish.begin(), build_room::kJoesRubbish.end());
  pieces.push_back("stain");
  int binned = 0;
  for (const std::string& id : pieces) {
    SCOPED_TRACE(id);
    const TBatchImage* layer = build->GetLayer("room." + id);
    ASSERT_NE(layer, nullptr);
    const TRect box(layer->x, layer->y, layer->x + layer->width, layer->y + layer->height);
    EXPECT_LT(box.bottom, panel.top);
    EXPECT_TRUE(box.right <= shop.left || box.top >= shop.bottom);
    if (id == "stain") continue;
    ASSERT_NE(build->FindEntity(id), nullptr);
    screen_input::Click((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    RunFramesUntil([build, id] { return !build->FindEntity(id); });
    EXPECT_EQ(build->FindEntity(id), nullptr);
    ++binned;
    std::string states;
    for (int icon = 0; icon < CTrashTask::kIconCount; ++icon) states += std::to_string(bins->IconState(icon));
    EXPECT_EQ(states, std::string(binned, '3') + std::string(CTrashTask::kIconCount - binned, '1'));
  }
  RunFramesUntil([floor] { return floor->IsDone(); });
  EXPECT_TRUE(floor->IsDone());
  RunEngineFrame();
  ASSERT_NE(tasks->GetCurrentTask(), nullptr);
  EXPECT_EQ(tasks->GetCurrentTask()->GetId(), "scrub_stain");

  // Scrubbing is a drag: plain clicks with the brush on the stain leave it as it was, so
  // the task's line tells the player to drag.
  EXPECT_NE(Localize(tasks->GetCurrentTask()->GetLabel()).find("Drag"), std::string::npos)
      << Localize(tasks->GetCurrentTask()->GetLabel());
  screen_input::Click(950, 20);
  WaitForTheSlide(tools);
  ASSERT_TRUE(tools->IsShown());
  screen_input::Click(700, 90);  // the brush on its rack
  ASSERT_NE(build->GetHand(), nullptr);
  WaitForTheSlide(tools);
  const TBatchImage* stainPicture = build->GetLayer("room.stain");
  auto* stain = CastByTag<CCleanEntity>(build->FindEntity("stain"));
  ASSERT_TRUE(stainPicture && stain);
  for (int click = 0; click < 4; ++click)
    screen_input::Click(stainPicture->x + stainPicture->width / 2, stainPicture->y + stainPicture->height / 2);
  EXPECT_EQ(stain->GetTotalProgress(), 0.0f);
}

}  // namespace
