/*
 * Makes CTaskManager the task list that a quest creates.
 */
#include "game/quest/quest.h"
#include "game/quest/tasks/task_manager.h"

std::unique_ptr<ITaskList> CQuest::CreateTaskList() { return std::make_unique<CTaskManager>(); }
