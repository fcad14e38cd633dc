#pragma once
// The quest panel's task list as the quest window uses it: stages of tasks loaded from
// the quest's PANEL, the live list saved as CURRENT_PANEL, and the items still waiting
// to be used. `CLeastQuestTasks` keeps the task elements as they were read, so stages
// and saves survive until the panel's own task list replaces it.

#include <string>
#include <utility>
#include <vector>

#include "game/world/collect_panel.h"

class CBaseEntity;
class TXmlNode;

class IQuestTasks : public ICollectPanel {
 public:
  // Replaces the task list by the tasks of a TASK element.
  virtual void LoadTasks(TXmlNode& stage) = 0;
  // Adds CURRENT_PANEL with the live list to the element; LoadContent reads it back.
  virtual void SaveTasks(TXmlNode& element) const = 0;
  virtual void LoadContent(TXmlNode& currentPanel) = 0;
  virtual void MarkDone(const std::string& id) = 0;
  // The ids of the items that still wait to be used, in list order.
  virtual std::vector<std::string> CollectWaitingIds() const = 0;
  // The entity an item of the list shows under the id; null when none.
  virtual CBaseEntity* FindEntity(const std::string& id) const { return nullptr; }
  virtual void CashEntity(CBaseEntity* entity) {}
  virtual void AddPlaceItem(const std::string& taskId, const std::string& second, const std::string& third) {}
  virtual void MoveCashTaskIn(const std::string& id) {}
  // Whether finished tasks are replaced by cash tasks.
  virtual void SetReplacementEnabled(bool enabled) {}
};

class CLeastQuestTasks : public IQuestTasks {
 public:
  struct TTask {
    std::string kind;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::string Get(const std::string& name) const;
  };

  bool TakeEntity(CEntity*) override { return false; }
  bool AddPlace(CEntity*) override { return false; }
  bool HoldsEntity(CEntity*) const override { return false; }
  bool ReleaseEntity(CEntity*) override { return true; }

  void LoadTasks(TXmlNode& stage) override;
  void SaveTasks(TXmlNode& element) const override;
  void LoadContent(TXmlNode& currentPanel) override;
  // Drops the tasks of that id.
  void MarkDone(const std::string& id) override;
  std::vector<std::string> CollectWaitingIds() const override;

  const std::vector<TTask>& Tasks() const { return tasks_; }

 private:
  std::vector<TTask> tasks_;
};
