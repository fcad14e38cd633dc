// What "Hint" (and the "?" badge, which asks the same search) marks in the demo's build
// rooms, at every stage of their task lists as a player goes through them: the rubbish
// binned piece by piece, the stain scrubbed, every offer bought, and the list done. A
// marker may only stand on something the player can still do: rubbish still lying
// there, a spot still dirty, or an offer not yet bought; and while rubbish or an offer is
// left, Hint marks something.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/strings/flag_text.h"
#include "game/quest/build.h"
#include "game/quest/tasks/task_manager.h"
#include "game/world/buy_entity.h"
#include "game/world/clean_entity.h"
#include "game/world/effects/quest_hint_effect.h"
#include "game/world/trash.h"
#include "tests/play/build_room_reads.h"
#include "tests/play/build_room_start.h"

namespace {

class BuildRoomHints : public BuildRoomStart, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override { OpenBuildRoom(GetParam(), 100000.0f); }

  std::vector<CEntity*> RoomEntities() const {
    std::vector<CEntity*> found;
    for (CBaseEntity* entity : build_->GetCurrentView()->Entities())
      if (auto* full = CastByTag<CEntity>(entity)) found.push_back(full);
    return found;
  }
  static bool StillToDo(CEntity& entity) {
    if (CastByTag<CTrash>(&entity)) return true;  // binned rubbish leaves the room
    if (CastByTag<CCleanEntity>(&entity)) return !FlagFromText(entity.GetValue("done"), false);
    if (CastByTag<CBuyEntity>(&entity))
      return FlagFromText(entity.GetValue("glow_effect"), false) && !FlagFromText(entity.GetValue("placed"), false);
    return false;
  }
  // Hint pressed many times (each press picks one candidate at random); every object a
  // marker stood on that the player can no longer do anything with. Answers how many
  // markers were shown.
  int ExpectHintsOnlyOnWhatIsLeftToDo(const std::string& stage) {
    RunGameTime(5000);  // the strip strikes the step out and a finished group starts the next
    std::set<std::string> wrong;
    int shown = 0;
    for (int press = 0; press < 40; ++press) {
      build_->ShowHintArrow();
      for (CBaseEffect* effect : build_->Effects().Live()) {
        auto* marker = CastByTag<CQuestHintEffect>(effect);
        if (!marker) continue;
        ++shown;
        for (CEntity* entity : RoomEntities())
          if (CQuestHintEffect(entity).GetPoint() == marker->GetPoint() && !StillToDo(*entity))
            wrong.insert(entity->GetId());
      }
      build_->FinishEffects();
    }
    std::string listed;
    for (const std::string& id : wrong) listed += " " + id;
    EXPECT_TRUE(wrong.empty()) << GetParam() << ", " << stage << ": the hint marked" << listed;
    // Rubbish or an offer left: the hint has something to mark with an empty hand. A
    // dirty stain is the task until scrubbed, and it asks for the brush first, so while
    // one is left the hint may mark nothing.
    std::string waiting;
    bool stainLeft = false;
    for (CEntity* entity : RoomEntities()) {
      if (!StillToDo(*entity)) continue;
      if (CastByTag<CCleanEntity>(entity))
        stainLeft = true;
      else
        waiting += " " + entity->GetId();
    }
    if (stainLeft) waiting.clear();
    if (!waiting.empty())
      EXPECT_GT(shown, 0) << GetParam() << ", " << stage << ": nothing marked while" << waiting << " waited";
    return shown;
  }
};

TEST_P(BuildRoomHints, HintMarksOnlyWhatThePlayerCanStillDoAtEveryStage) {
  CTaskManager* tasks = build_room::TasksOf(build_);
  ASSERT_NE(tasks, nullptr);
  ASSERT_FALSE(tasks->Groups().empty());
  if (!tasks->Groups().front()->IsActivated()) tasks->ActivateGroup(tasks->Groups().front()->GetId(), true, "");
  ExpectHintsOnlyOnWhatIsLeftToDo("at the start");
  for (CEntity* entity : RoomEntities())
    if (CastByTag<CTrash>(entity)) {
      const std::string id = entity->GetId(), task = entity->GetValue("task");
      build_->DeleteObj(id);
      build_->CheckTask(task);
      ExpectHintsOnlyOnWhatIsLeftToDo(id + " binned");
    }
  for (CEntity* entity : RoomEntities())
    if (CastByTag<CCleanEntity>(entity)) {
      entity->SetValue("done", "true");
      for (const auto& group : tasks->Groups())
        for (const auto& task : group->Tasks()) build_->CheckTask(task->GetId());
      ExpectHintsOnlyOnWhatIsLeftToDo(entity->GetId() + " scrubbed");
    }
  // The last purchase finishes the list, which takes the hint badge away: the room's
  // entities are read again after each purchase.
  for (int round = 0; round < 4; ++round)
    for (CEntity* entity : RoomEntities())
      if (auto* buy = CastByTag<CBuyEntity>(entity); buy && StillToDo(*buy)) {
        buy->Buy();
        ExpectHintsOnlyOnWhatIsLeftToDo(buy->GetId() + " bought");
        break;
      }
  ExpectHintsOnlyOnWhatIsLeftToDo("with everything done");
}

INSTANTIATE_TEST_SUITE_P(Rooms, BuildRoomHints, testing::Values("joe", "western"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
