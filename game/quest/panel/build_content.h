#pragma once
// The task list of a build's task manager: the quest's task list that also makes
// action and trash tasks (through the factory their kinds install) and keeps a held
// tool in the hand when a press falls on the free part of the list.

#include <functional>
#include <memory>

#include "game/quest/panel/static_panel.h"

class CBuildContent : public CStaticPanel {
 public:
  // Makes the task of an ACTION or TRASH element with the list it goes into; null
  // when the kind is not known.
  using TVisualTaskFactory = std::function<std::unique_ptr<IPanelTask>(TXmlNode& element, CBuildContent& list)>;
  static void SetVisualTaskFactory(TVisualTaskFactory factory);

  KV_CLASS_TAG(CBuildContent, CStaticPanel)

  using CStaticPanel::CStaticPanel;

  // As the quest's list, but a tool in the hand stays there.
  bool OnMouseDown(const TPoint& point) override;
  std::unique_ptr<IPanelTask> CreateTask(TXmlNode& element) override;
  // Every visual task of the row checks itself again.
  void RecheckVisualTasks();
};
