#include "game/quest/tasks/stale_task_list.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/strings/flag_text.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "game/world/task_state.h"
#include "platform/runtime/log.h"

namespace {

bool IsTask(const TXmlNode& element) { return element.IsName("TASK") || element.IsName("MAJORTASK"); }
// Elements the task list skips on loading.
bool IsMarkedDone(const TXmlNode& element) { return FlagFromText(element.GetAttribute("done"), false); }

struct TTaskEntry {
  std::string id;
  bool gone = false;
};

struct TGroupCopy {
  std::string id;
  std::string script;  // content of its SCRIPT
  std::vector<TTaskEntry> tasks;
  std::unique_ptr<TXmlNode> element;
};

// A TASKLIST as the task list would load it: its groups, kept back or not, in order.
struct TTaskListCopy {
  std::vector<TGroupCopy> groups;
  std::vector<TGroupCopy> cash;

  const TGroupCopy* FindGroup(const std::string& id) const {
    for (const auto* list : {&groups, &cash})
      for (const TGroupCopy& group : *list)
        if (group.id == id) return &group;
    return nullptr;
  }
  bool HasTask(const std::string& id) const {
    for (const auto* list : {&groups, &cash})
      for (const TGroupCopy& group : *list)
        for (const TTaskEntry& task : group.tasks)
          if (task.id == id) return true;
    return false;
  }
  // Every task the list still holds, with its saved "gone".
  std::map<std::string, bool> TaskStates() const {
    std::map<std::string, bool> states;
    for (const auto* list : {&groups, &cash})
      for (const TGroupCopy& group : *list)
        for (const TTaskEntry& task : group.tasks) states.emplace(task.id, task.gone);
    return states;
  }
};

TGroupCopy ReadGroup(TXmlNode& element) {
  TGroupCopy group;
  group.id = element.GetAttribute("id");
  for (TXmlNode& child : ChildElements(element)) {
    if (child.IsName("SCRIPT")) group.script = child.GetAttribute("content");
    if (IsTask(child) && !IsMarkedDone(child))
      group.tasks.push_back({child.GetAttribute("id"), FlagFromText(child.GetAttribute("gone"), false)});
  }
  group.element = CopyOf(element);
  return group;
}

TTaskListCopy ReadTaskList(TXmlNode& taskList) {
  TTaskListCopy list;
  for (TXmlNode& child : ChildElements(taskList)) {
    if (child.IsName("TASKGROUP") && !IsMarkedDone(child)) list.groups.push_back(ReadGroup(child));
    if (!child.IsName("CASH")) continue;
    for (TXmlNode& group : ChildElements(child, "TASKGROUP"))
      if (!IsMarkedDone(group)) list.cash.push_back(ReadGroup(group));
  }
  return list;
}

// A saved list is stale when it holds a group the file has not, a task its group in the
// file has not, or a group whose script is not the file's (an older script may never go
// on to the group that follows). A cash group the save shows released is no change.
bool IsStale(const TTaskListCopy& saved, const TTaskListCopy& file) {
  for (const auto* list : {&saved.groups, &saved.cash})
    for (const TGroupCopy& group : *list) {
      const TGroupCopy* own = file.FindGroup(group.id);
      if (!own || own->script != group.script) return true;
      for (const TTaskEntry& task : group.tasks) {
        const bool held = std::any_of(own->tasks.begin(), own->tasks.end(),
                                      [&task](const TTaskEntry& mine) { return mine.id == task.id; });
        if (!held) return true;
      }
    }
  return false;
}

// The "task" an entity counts for: its attribute, else its FLAGS (the saved form).
std::string EntityTask(TXmlNode& entity) {
  std::string task = entity.GetAttribute("task");
  ForEachFlag(entity, [&task](const std::string& name, const std::string& value) {
    if (name == "task") task = value;
  });
  return task;
}

// What the room's file says about one of its build views.
struct TFileView {
  TTaskListCopy tasks;
  std::map<std::string, std::string> entityTasks;  // entity id → its "task"
};

std::map<std::string, TFileView> ReadFileViews(TXmlNode& file) {
  std::map<std::string, TFileView> views;
  TXmlNode* root = FirstChild(file);
  if (!root) return views;
  for (TXmlNode& element : ChildElements(*root, "BUILD")) {
    TFileView& view = views[element.GetAttribute("name")];
    for (TXmlNode& child : ChildElements(element)) {
      if (child.IsName("TASKLIST")) {
        view.tasks = ReadTaskList(child);
        continue;
      }
      const std::string id = child.GetAttribute("id"), task = EntityTask(child);
      if (!id.empty() && !task.empty()) view.entityTasks[id] = task;
    }
  }
  return views;
}

class TListMender {
 public:
  TListMender(const std::string& build, const TTaskListCopy& saved, const TTaskListCopy& file)
      : build_(build), saved_(saved), file_(file), states_(saved.TaskStates()) {}

  // The panel's saved content is the work of the task shown at the save: it still
  // belongs to the mended list when that task is shown first again.
  bool KeepsPanel(TXmlNode& savedList) const {
    const std::string curTask = savedList.GetAttribute("curTask");
    const TGroupCopy* own = KeptCurrentGroup(savedList);
    return own && !curTask.empty() && FirstShown(*own) == curTask;
  }

  void Write(TXmlNode& savedList, TXmlNode& target) {
    const std::string curGroup = savedList.GetAttribute("curGroup"), curTask = savedList.GetAttribute("curTask");
    const bool panelKept = KeepsPanel(savedList);
    ForEachAttribute(savedList, [&target](const std::string& name, const std::string& value) {
      if (name != "curGroup" && name != "curTask") target.SetAttribute(name, value);
    });
    for (const TGroupCopy& group : saved_.groups) WriteGroup(group, target);
    TXmlNode* cash = target.AddChild("CASH");
    for (const TGroupCopy& group : saved_.cash) WriteGroup(group, *cash);
    for (const auto& [id, gone] : states_)
      if (!written_.count(id))
        LogInfo("Build '%s': the saved task '%s' is no task of the room any more; dropped", build_.c_str(), id.c_str());
    if (KeptCurrentGroup(savedList)) target.SetAttribute("curGroup", curGroup);
    if (panelKept) target.SetAttribute("curTask", curTask);
  }

 private:
  // The file's group of the saved current group, when the mended list keeps it.
  const TGroupCopy* KeptCurrentGroup(TXmlNode& savedList) const {
    const std::string curGroup = savedList.GetAttribute("curGroup");
    const bool saved = std::any_of(saved_.groups.begin(), saved_.groups.end(),
                                   [&curGroup](const TGroupCopy& group) { return group.id == curGroup; });
    return saved ? file_.FindGroup(curGroup) : nullptr;
  }

  // The first task of the file's group the mended list shows: the first the save still
  // lists, else the last, which comes back struck out.
  std::string FirstShown(const TGroupCopy& own) const {
    for (const TTaskEntry& task : own.tasks)
      if (states_.count(task.id)) return task.id;
    return own.tasks.empty() ? std::string() : own.tasks.back().id;
  }

  // The saved group's state on the file's tasks and script.
  void WriteGroup(const TGroupCopy& saved, TXmlNode& parent) {
    const TGroupCopy* own = file_.FindGroup(saved.id);
    if (!own) {
      LogInfo("Build '%s': the saved task group '%s' is no group of the room any more; dropped", build_.c_str(),
              saved.id.c_str());
      return;
    }
    TXmlNode& target = *parent.AddChild("TASKGROUP");
    ForEachAttribute(*saved.element, [&target](const std::string& name, const std::string& value) {
      target.SetAttribute(name, value);
    });
    bool any = false;
    std::unique_ptr<TXmlNode> lastFinished;
    for (TXmlNode& task : ChildElements(*own->element)) {
      if (!IsTask(task) || IsMarkedDone(task)) continue;
      const std::string id = task.GetAttribute("id");
      const auto state = states_.find(id);
      if (state == states_.end()) {
        lastFinished = CopyOf(task);
        continue;
      }
      WriteTask(task, state->second, true, *target.AddChild(task.name));
      written_.insert(id);
      any = true;
    }
    // Every task finished but the group never completed: its last task comes back
    // struck out (with no work for the panel), so that the group completes.
    if (!any && lastFinished) WriteTask(*lastFinished, true, false, *target.AddChild(lastFinished->name));
    for (TXmlNode& script : ChildElements(*own->element, "SCRIPT"))
      WriteElementCopy(script, *target.AddChild("SCRIPT"));
  }

  static void WriteTask(TXmlNode& task, bool gone, bool withWork, TXmlNode& target) {
    ForEachAttribute(task, [&target](const std::string& name, const std::string& value) {
      if (name != "gone") target.SetAttribute(name, value);
    });
    target.SetAttribute("gone", gone ? "true" : "false");
    for (TXmlNode& child : ChildElements(task))
      if (withWork || child.IsName("SCRIPT")) WriteElementCopy(child, *target.AddChild(child.name));
  }

  const std::string& build_;
  const TTaskListCopy& saved_;
  const TTaskListCopy& file_;
  std::map<std::string, bool> states_;
  std::set<std::string> written_;
};

// An entity's copy with its "task" replaced wherever it stands.
void WriteEntityCopy(TXmlNode& entity, const std::string& task, TXmlNode& target) {
  ForEachAttribute(entity, [&](const std::string& name, const std::string& value) {
    target.SetAttribute(name, name == "task" ? task : value);
  });
  for (TXmlNode& child : ChildElements(entity)) {
    if (!child.IsName("FLAGS")) {
      WriteElementCopy(child, *target.AddChild(child.name));
      continue;
    }
    TXmlNode& flags = *target.AddChild("FLAGS");
    ForEachAttribute(child, [&](const std::string& name, const std::string& value) {
      flags.SetAttribute(name, name == "task" ? task : value);
    });
  }
}

void WriteMendedView(TXmlNode& saved, const TTaskListCopy& savedTasks, const TFileView& file, const std::string& build,
                     TXmlNode& target) {
  ForEachAttribute(saved,
                   [&target](const std::string& name, const std::string& value) { target.SetAttribute(name, value); });
  TListMender mender(build, savedTasks, file.tasks);
  TXmlNode* savedList = FirstChild(saved, "TASKLIST");
  const bool panelKept = savedList && mender.KeepsPanel(*savedList);
  for (TXmlNode& child : ChildElements(saved)) {
    if (child.IsName("TASKLIST")) {
      mender.Write(child, *target.AddChild("TASKLIST"));
      continue;
    }
    if (child.IsName("CURRENT_PANEL") && !panelKept) continue;
    const std::string id = child.GetAttribute("id"), task = EntityTask(child);
    const auto own = file.entityTasks.find(id);
    if (!task.empty() && !file.tasks.HasTask(task) && own != file.entityTasks.end() && own->second != task) {
      LogInfo("Build '%s': '%s' counts for the task '%s' in place of '%s', which the room no longer has", build.c_str(),
              id.c_str(), own->second.c_str(), task.c_str());
      WriteEntityCopy(child, own->second, *target.AddChild(child.name));
      continue;
    }
    WriteElementCopy(child, *target.AddChild(child.name));
  }
}

}  // namespace

bool MendStaleTaskLists(TXmlNode& document, TXmlNode& file, const std::string& buildName) {
  const std::map<std::string, TFileView> fileViews = ReadFileViews(file);
  TXmlNode* root = FirstChild(document);
  if (!root || fileViews.empty()) return false;

  std::map<std::string, TTaskListCopy> staleLists;
  for (TXmlNode& view : ChildElements(*root, "BUILD")) {
    const auto own = fileViews.find(view.GetAttribute("name"));
    TXmlNode* list = FirstChild(view, "TASKLIST");
    if (own == fileViews.end() || !list || FlagFromText(list->GetAttribute("done"), false)) continue;
    TTaskListCopy saved = ReadTaskList(*list);
    if (IsStale(saved, own->second.tasks)) staleLists.emplace(view.GetAttribute("name"), std::move(saved));
  }
  if (staleLists.empty()) return false;
  LogError("Build '%s': the saved task list is older than the room's file; it is mended", buildName.c_str());

  TXmlNode mended(root->name);
  ForEachAttribute(*root,
                   [&mended](const std::string& name, const std::string& value) { mended.SetAttribute(name, value); });
  for (TXmlNode& child : ChildElements(*root)) {
    const auto stale = child.IsName("BUILD") ? staleLists.find(child.GetAttribute("name")) : staleLists.end();
    if (stale == staleLists.end()) {
      WriteElementCopy(child, *mended.AddChild(child.name));
      continue;
    }
    WriteMendedView(child, stale->second, fileViews.at(stale->first), buildName, *mended.AddChild(child.name));
  }
  const std::vector<uint8_t> bytes = mended.CopyOut();
  return TXmlNode::SetFileContent(document, bytes.size(), bytes.data());
}
