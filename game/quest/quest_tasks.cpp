/*
 * Holds the panel's tasks as plain records of element name and attributes. Both loaders replace
 * the whole list, and saving writes the records back under CURRENT_PANEL, so attributes this code
 * never looks at survive a save and load.
 */
#include "game/quest/quest_tasks.h"

#include <algorithm>

#include "engine/xml/xml_node.h"

namespace {

CLeastQuestTasks::TTask ReadTask(TXmlNode& element) {
  CLeastQuestTasks::TTask task;
  task.kind = element.name;
  std::string name, value;
  element.ResetAttributes();
  while (element.NextAttribute(name, value)) task.attributes.emplace_back(name, value);
  return task;
}

void ReadTasks(TXmlNode& parent, std::vector<CLeastQuestTasks::TTask>* tasks) {
  // Clearing first makes a load replace the old stage instead of adding to it.
  tasks->clear();
  TXmlNode* child = nullptr;
  parent.ResetChildren();
  while (parent.NextChild(&child)) tasks->push_back(ReadTask(*child));
}

}  // namespace

// A missing attribute and an empty one both give an empty string.
std::string CLeastQuestTasks::TTask::Get(const std::string& name) const {
  for (const auto& [key, value] : attributes)
    if (key == name) return value;
  return std::string();
}

void CLeastQuestTasks::LoadTasks(TXmlNode& stage) { ReadTasks(stage, &tasks_); }

void CLeastQuestTasks::LoadContent(TXmlNode& currentPanel) { ReadTasks(currentPanel, &tasks_); }

void CLeastQuestTasks::SaveTasks(TXmlNode& element) const {
  TXmlNode& currentPanel = *element.AddChild("CURRENT_PANEL");
  for (const TTask& task : tasks_) {
    TXmlNode* element = currentPanel.AddChild(task.kind);
    for (const auto& [name, value] : task.attributes) element->SetAttribute(name, value);
  }
}

void CLeastQuestTasks::MarkDone(const std::string& id) {
  // Removes each task with this id, not just the first; an empty id would match the tasks that
  // have none.
  tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [&](const TTask& task) { return task.Get("id") == id; }),
               tasks_.end());
}

std::vector<std::string> CLeastQuestTasks::CollectWaitingIds() const {
  std::vector<std::string> ids;
  for (const TTask& task : tasks_)
    if (!task.Get("id").empty()) ids.push_back(task.Get("id"));
  return ids;
}
