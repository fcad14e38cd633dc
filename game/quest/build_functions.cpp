// The build mode's own script functions.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/app/engine_main.h"
#include "engine/settings/settings.h"
#include "engine/util/number_in_range.h"
#include "game/quest/build.h"
#include "game/quest/build_tasks.h"
#include "game/quest/build_tools.h"
#include "game/world/build_view.h"
#include "game/world/clean_entity.h"
#include "game/world/entity.h"
#include "game/world/panel.h"
#include "ui/window_manager.h"

// A panel already shown returns early, so the mouse-over is cleared and the slide started only
// when the panel goes from hidden to shown.
void CBuild::ShowTools() {
  if (testFlag_) return;
  IPanel* tools = GetSharedToolsPanel();
  if (!tools || tools->IsShown()) return;
  CView::ClearBuyMouseOver(GetCurrentView());
  tools->MoveIn();
}

// Releases up to the given number of cash groups from the named view's list, then starts the first
// of them if that list was idle and its view is the current one. A busy list or a view in the
// background only gets its groups released.
void CBuild::AllowTask(std::string viewName, std::string count) {
  if (testFlag_) return;
  CView* view = GetView(viewName);
  IBuildTasks* tasks = BuildTasksOf(view);
  if (!tasks) return;  // a view with no task list: taking groups from it read through null
  // Read before the loop, so it describes the list as the call found it and not as the released
  // groups leave it.
  const bool wasIdle = !tasks->HasCurrentTask() || tasks->IsCurrentTaskDone();
  // A count past the int range (or no number) cast to an undefined value: it is held.
  const int32_t groups = count.empty() ? 1 : ReadWholeNumberInRange(count, 0, INT32_MAX, "AllowTask count");
  std::string first;
  for (int32_t n = 0; n < groups; ++n) {
    // Asked before the take, because the take itself may use up the last group. With two groups
    // left and a count of 5, the third round finds none and breaks, and first still holds the id
    // from round one.
    const bool cashLeft = tasks->HasCashGroups();
    const std::string id = tasks->TakeCashGroup();
    if (first.empty()) first = id;
    // A huge count ran two billion calls: once no cash group is left every further
    // call answers the same id and changes nothing.
    if (!cashLeft) break;
  }
  if (wasIdle && view == GetCurrentView())
    RunGlobal("StartTask", first, GetTopWindow() == this ? std::string() : std::string("open"));
}

// Views are asked in order, and the first build view whose list knows the id decides. This is more
// than a query: a successful CheckTask marks the task gone.
std::string CBuild::CheckTaskDone(std::string taskId) {
  if (testFlag_) return "false";
  for (CView* view : views_) {
    if (!CastByTag<CBuildView>(view)) continue;
    IBuildTasks* tasks = BuildTasksOf(view);
    if (!tasks) return "true";
    if (tasks->FindTask(taskId) != IBuildTasks::TaskState::kUnknown) return tasks->CheckTask(taskId) ? "true" : "false";
  }
  return "false";
}

// The group must be current before the switch, since Switch("quest") brings the panel in only for
// an unfinished current task.
void CBuild::ActivateTaskGroup(std::string group) {
  IBuildTasks* tasks = CurrentTasks();
  if (!tasks) return;
  tasks->ActivateGroup(group);
  Switch("quest");
}

// Works in two passes: a list that knows the task outranks a list that is merely done. If one
// view's list is done and another still has the task open, the answer is "false"; an id unknown
// everywhere gives "true" once some list is done.
std::string CBuild::IsCompleted(std::string taskId) {
  std::vector<IBuildTasks*> lists;
  for (CView* view : views_)
    if (IBuildTasks* tasks = CastByTag<CBuildView>(view) ? BuildTasksOf(view) : nullptr) lists.push_back(tasks);
  for (IBuildTasks* tasks : lists) {
    const IBuildTasks::TaskState state = tasks->FindTask(taskId);
    if (state != IBuildTasks::TaskState::kUnknown) return state == IBuildTasks::TaskState::kFinished ? "true" : "false";
  }
  for (IBuildTasks* tasks : lists)
    if (tasks->IsListDone()) return "true";
  return "false";
}

void CBuild::AddBonus(std::string amount) {
  if (testFlag_ || !starCounter_) return;
  // atof reads the leading number and gives 0 for text without one, so "12x" adds 12 and "x" adds
  // 0.
  starCounter_->AddScore(static_cast<float>(std::atof(amount.c_str())));
}

void CBuild::StarFly(std::string id) {
  if (testFlag_) return;
  if (auto* entity = CastByTag<CEntity>(FindEntity(id))) entity->StarFly();
}

void CBuild::ActivateLevel() {
  if (testFlag_ || !chooser_) return;
  chooser_->DoLevel(false);
}

std::string CBuild::ToolsIsOpen() {
  IPanel* tools = GetSharedToolsPanel();
  return tools && tools->IsShown() ? "true" : "false";
}

// The key is the build's name with no separator, so "joe" stores "joeallow_tools"; changing it
// would orphan unlocks already saved. The button is enabled even without a settings store, but
// then nothing is remembered.
void CBuild::UnlockTools() {
  if (TSettings* settings = GetSettingsStore()) settings->SetUserString(GetName() + "allow_tools", "true");
  EnableToolsButton();
}

void CBuild::ClearCleanHints() {
  if (testFlag_ || !GetCurrentView()) return;
  GetCurrentView()->ClearCleanHints();
}

void CBuild::PushCleanHint(std::string id) {
  if (testFlag_ || !GetCurrentView()) return;
  if (auto* spot = CastByTag<CCleanEntity>(FindEntity(id))) GetCurrentView()->PushCleanHint(spot);
}
