#pragma once
// The quest panel's task list as the quest window uses it: stages of tasks loaded from
// the quest's PANEL, the live list saved as CURRENT_PANEL, the items still waiting to be
// used, and the script functions' ways into it. `CStaticPanel` (game/quest/panel/) is
// the list itself.

#include <string>
#include <vector>

#include "game/world/collect_panel.h"

class CEntity;
class TXmlNode;

class IQuestTasks : public ICollectPanel {
 public:
  using ICollectPanel::ICollectPanel;

  // LoadTasks replaces the list by the tasks of a TASK element or of CURRENT_PANEL;
  // SaveTasks adds CURRENT_PANEL with the live list to the element.
  void LoadContent(TXmlNode& currentPanel) { LoadTasks(currentPanel); }
  // The ids of the items that wait in the list to be used (those that hold their
  // entity), in list order.
  virtual std::vector<std::string> CollectWaitingIds() const = 0;
  virtual void CashEntity(CEntity* entity) {}
  virtual void AddPlaceItem(const std::string& taskId, const std::string& entityId, const std::string& model) {}
  virtual void MoveCashTaskIn(const std::string& id) {}
  // Whether finished tasks are replaced by cash tasks.
  virtual void SetReplacementEnabled(bool enabled) {}
};
