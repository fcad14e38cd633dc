/*
 * Lets a task list create ACTION and TRASH tasks without knowing their classes: one factory,
 * shared by all build lists, makes them, and other elements go to the base list.
 */
#include "game/quest/panel/build_content.h"

#include "engine/xml/xml_node.h"
#include "game/quest/panel/visual_task.h"
#include "game/world/entity.h"

namespace {

CBuildContent::TVisualTaskFactory& Factory() {
  static CBuildContent::TVisualTaskFactory factory;
  return factory;
}

}  // namespace

void CBuildContent::SetVisualTaskFactory(TVisualTaskFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<IPanelTask> CBuildContent::CreateTask(TXmlNode& element) {
  if (!element.IsName("ACTION") && !element.IsName("TRASH")) return CStaticPanel::CreateTask(element);
  if (!Factory()) return nullptr;
  std::unique_ptr<IPanelTask> task = Factory()(element, *this);
  // The factory hands back a task that is only constructed; its items are read here.
  if (task) task->Load(element);
  return task;
}

void CBuildContent::RecheckVisualTasks() {
  for (auto& task : tasks_)
    if (auto* visual = task ? CastByTag<IVisualTask>(task.get()) : nullptr) visual->CheckDone();
}

bool CBuildContent::OnMouseDown(const TPoint& point) { return PressRow(point, false); }
