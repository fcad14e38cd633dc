// The task lists of the demo's build rooms, read as a player meets them: group after group
// in the order the list starts them, everything on sale by the time a group runs is
// bought, and every task that counts purchases must then be finished. A task waiting for
// an object that only a later group offers can never be finished by a player.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/engine_frame.h"
#include "engine/settings/game_progress.h"
#include "engine/strings/flag_text.h"
#include "game/quest/build.h"
#include "game/quest/panel/build_content.h"
#include "game/quest/panel/panel_task.h"
#include "game/quest/tasks/task_manager.h"
#include "game/world/buy_entity.h"
#include "tests/play/build_room_reads.h"
#include "tests/play/build_room_start.h"

namespace {

class BuildTaskLists : public BuildRoomStart, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { OpenBuildRoom(GetParam()); }

  std::vector<CBuyEntity*> Buyables() const {
    std::vector<CBuyEntity*> found;
    for (CBaseEntity* entity : build_->GetCurrentView()->Entities())
      if (auto* buy = CastByTag<CBuyEntity>(entity)) found.push_back(buy);
    return found;
  }
  static bool Placed(CBuyEntity* buy) { return FlagFromText(buy->GetValue("placed"), false); }
  static bool Offered(CBuyEntity* buy) { return FlagFromText(buy->GetValue("glow_effect"), false); }
  // CheckTasks' answer read as the strip reads it: a task in stages is finished once all
  // its stages are.
  bool Finished(CTaskManager::CTask& task) {
    const std::string answer = build_->RunGlobal("CheckTasks", task.GetId(), "");
    if (auto* major = CastByTag<CTaskManager::CMajorTask>(&task))
      return std::atoi(answer.c_str()) == major->GetStages();
    return answer == "true";
  }
  // Whether CheckTasks' answer for the task moves when every object of the room is bought.
  bool CountsPurchases(CTaskManager::CTask& task) {
    const std::string none = build_->RunGlobal("CheckTasks", task.GetId(), "");
    std::vector<CBuyEntity*> flipped;
    for (CBuyEntity* buy : Buyables())
      if (!Placed(buy)) {
        buy->SetValue("placed", "true");
        flipped.push_back(buy);
      }
    const std::string all = build_->RunGlobal("CheckTasks", task.GetId(), "");
    for (CBuyEntity* buy : flipped) buy->SetValue("placed", "false");
    return none != all;
  }
};

TEST_P(BuildTaskLists, EveryTaskCanBeFinishedWithWhatIsOfferedByTheTimeItsGroupRuns) {
  CTaskManager* tasks = build_room::TasksOf(build_);
  ASSERT_NE(tasks, nullptr);
  // The groups in the order they run: the list's own, then the cash groups as released.
  std::vector<CTaskManager::CTaskGroup*> order;
  for (const auto& group : tasks->Groups()) order.push_back(group.get());
  for (const auto& group : tasks->CashGroups()) order.push_back(group.get());
  ASSERT_FALSE(order.empty());
  // Which tasks count purchases, asked before anything is bought.
  std::vector<CTaskManager::CTask*> countsPurchases;
  for (CTaskManager::CTaskGroup* group : order)
    for (const auto& task : group->Tasks())
      if (CountsPurchases(*task)) countsPurchases.push_back(task.get());
  int checked = 0;
  for (CTaskManager::CTaskGroup* group : order) {
    SCOPED_TRACE("group " + group->GetId());
    if (!group->IsActivated()) tasks->ActivateGroup(group->GetId(), true, std::string());
    std::vector<CTaskManager::CTask*> buying;
    for (const auto& task : group->Tasks())
      if (std::find(countsPurchases.begin(), countsPurchases.end(), task.get()) != countsPurchases.end())
        buying.push_back(task.get());
    std::string offered;
    for (CBuyEntity* buy : Buyables())
      if (Offered(buy) && !Placed(buy)) {
        offered += " " + buy->GetId();
        buy->SetValue("placed", "true");  // bought
      }
    for (CTaskManager::CTask* task : buying) {
      ++checked;
      EXPECT_TRUE(Finished(*task)) << "\"" << task->GetId()
                                   << "\" waits for an object not yet offered; bought:" << offered
                                   << "; CheckTasks says " << build_->RunGlobal("CheckTasks", task->GetId(), "");
    }
  }
  EXPECT_GT(checked, 0) << "the room's list has tasks that count purchases";
}

// Every task of the room shows a picture on the strip beside its words, as the rubbish's
// bins and the stain do: a task drawn with its words alone reads as a strip left unfinished.
TEST_P(BuildTaskLists, EveryTaskShowsAPictureOnTheStrip) {
  CTaskManager* tasks = build_room::TasksOf(build_);
  ASSERT_NE(tasks, nullptr);
  CBuildContent* strip = tasks->GetTaskListPanel();
  ASSERT_NE(strip, nullptr);
  std::vector<CTaskManager::CTaskGroup*> groups;
  for (const auto& group : tasks->Groups()) groups.push_back(group.get());
  for (const auto& group : tasks->CashGroups()) groups.push_back(group.get());
  for (CTaskManager::CTaskGroup* group : groups)
    for (const auto& task : group->Tasks()) {
      strip->LoadTasks(task->GetElement());  // as the strip loads the task it shows
      const auto shown = std::count_if(strip->Tasks().begin(), strip->Tasks().end(), [](const auto& card) {
        return card && card->GetSize().x > 0.0f && card->GetSize().y > 0.0f;
      });
      EXPECT_GT(shown, 0) << "\"" << task->GetId() << "\" (\"" << Localize(task->GetLabel())
                          << "\") shows its words alone on the strip";
    }
}

INSTANTIATE_TEST_SUITE_P(Rooms, BuildTaskLists, testing::Values("joe", "western"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
