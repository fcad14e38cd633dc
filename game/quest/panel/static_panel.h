#pragma once
// The task list of a panel: a row of panel tasks laid out from left to right in the
// list's area, a second list of cash tasks that move in to replace finished ones, and
// the way the entity code reaches the items of the place tasks.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/safe/safe_pointer.h"
#include "game/quest/quest_tasks.h"

class CEntityTask;
class CQuestHost;
class IPanel;
class IPanelTask;

class CStaticPanel : public IQuestTasks {
 public:
  KV_CLASS_TAG(CStaticPanel, ICollectPanel)

  // The list of the panel, in its area (panel coordinates); its quest is the panel's.
  CStaticPanel(IPanel* panel, const TRect& area);
  ~CStaticPanel() override;

  // ---- what the entity code asks ----
  bool TakeEntity(CEntity* entity) override;
  bool AddEntity(CEntity*) override { return true; }
  bool Contains(CEntity* entity) const override;
  // The item that held the entity lets it go (it goes into the hand).
  bool Accept(CEntity* entity) override;
  float GetItemScale(CEntity* entity) const override;
  TPoint GetItemPos(CEntity* entity) const override;
  bool FindPlaceFor(const std::string& itemId, TPanelPlace* place) const override;

  // ---- the quest's ways in ----
  bool MarkDone(const std::string& id) override;
  std::vector<std::string> CollectWaitingIds() const override;
  CEntity* FindEntity(const std::string& id) const override;
  void CashEntity(CEntity* entity) override;
  void AddPlaceItem(const std::string& taskId, const std::string& entityId, const std::string& model) override;
  void MoveCashTaskIn(const std::string& id) override;
  void SetReplacementEnabled(bool enabled) override { replacementEnabled_ = enabled; }

  // ---- the list in its panel ----
  void LoadTasks(TXmlNode& element) override;
  void SaveTasks(TXmlNode& element) override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  void Draw() override;
  void Update(float dt) override;

  void CollectItemIds(std::vector<std::string>* first, std::vector<std::string>* second,
                      const TPoint& point) const override;

  virtual bool HasItem(const std::string& id) const;
  // A task made from the element, or null for an element of no known kind.
  virtual std::unique_ptr<IPanelTask> CreateTask(TXmlNode& element);
  std::unique_ptr<IPanelTask> CreatePlaceTask(TXmlNode& element);
  // Where the next card of that height goes: after the last task, centred in the area.
  TPoint NextTaskPos(float width, float height) const;
  // Some visual task of the row still animates.
  bool IsVisualTaskAnimating() const;
  void ClearTasks();

  const std::vector<std::unique_ptr<IPanelTask>>& Tasks() const { return tasks_; }
  const std::vector<std::unique_ptr<IPanelTask>>& CashTasks() const { return cash_; }

 protected:
  // The press offered to the row; on the free part of the list the held entity goes
  // home, a tool only when toolsGoHome.
  bool PressRow(const TPoint& point, bool toolsGoHome);
  // The place tasks of the row, in order.
  std::vector<CEntityTask*> PlaceTasks() const;
  // The finished task leaves its slot, and the first cash task takes it; true then.
  bool ReplaceWithCash(size_t slot);

  std::vector<std::unique_ptr<IPanelTask>> tasks_;  // slots may be empty
  std::vector<std::unique_ptr<IPanelTask>> cash_;
  std::vector<TSafePointer<CEntity*>> pendingCash_;
  bool handledThisFrame_ = false;
  bool replacementEnabled_ = true;
};
