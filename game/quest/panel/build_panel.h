#pragma once
// The build screen's panel: the quest panel with the picture "images/panel.png", a
// money counter, a "switch" button in place of "menu", and the task list of the
// build's task manager, lent to it, in place of a list of its own.

#include <memory>
#include <string>

#include "anim/core/animator.h"
#include "game/quest/panel/quest_panel.h"

class CTaskManager;

class CBuildPanel : public CQuestPanel {
 public:
  KV_CLASS_TAG(CBuildPanel, CQuestPanel)

  explicit CBuildPanel(CQuestHost* quest);
  // The lent task list outlives the panel.
  ~CBuildPanel() override;

  void Draw() override;
  void Update(float dt) override;

  // "no_money" on the counter, unless its animation still runs.
  void ShowNoMoney();
  // The task manager's list becomes the panel's content (null: none).
  void AttachTaskList(ICollectPanel* list) { SetContent(list); }
  // The task manager's list becomes the content, and the panel draws its task line
  // after the list (null: none).
  void AttachTaskManager(CTaskManager* manager);
  CTaskManager* GetTaskManager() const { return taskManager_; }
  CAnimator& GetMoneyAnimator() { return *money_; }

 private:
  CTaskManager* taskManager_ = nullptr;
  std::unique_ptr<CAnimator> money_;
};
