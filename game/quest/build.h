#pragma once
// The build mode of a restaurant: the quest window in which the player renovates it
// between cooking days. Its scene is made of build views with task lists; it adds the
// day chooser, the tools panel shared by every build, the mini statistics, the star
// counter and the day cycle (a day started from the chooser comes back through
// LevelPlayed). The build file lives in "quests/build_<name>/<name>.xml" and the saved
// build under "<name>_save" (build_loading.cpp); switching and the day cycle are in
// build_switch.cpp, the build's script functions in build_functions.cpp.

#include <memory>
#include <string>
#include <vector>

#include "engine/xml/xml_node.h"
#include "game/quest/build_popups.h"
#include "game/quest/day_chooser.h"
#include "game/quest/quest.h"
#include "game/quest/star_counter.h"
#include "ui/buttons/button.h"

class CBuildPanel;
class IBuildTasks;
class TTutorialQueue;

class CBuild : public CQuest {
 public:
  KV_CLASS_TAG(CBuild, CQuest)

  // The day chooser, the alert, the tools button (disabled until the tools are unlocked),
  // the statistics button and the event manager. The build is nameless and has no panel
  // until LoadBuild names it and makes its build panel.
  explicit CBuild(IQuestLocation* owner = nullptr);
  ~CBuild() override;

  // ---- the build file and the save (build_loading.cpp) ----
  // From "<name>_save" when the player has one, else from the build file.
  void LoadBuild(const std::string& name);
  // BUILD and VIEW elements make views; the current one as "<name>_curView" names it.
  void CreateView(TXmlNode& element);
  void LoadViews(TXmlNode& element) override { CreateView(element); }
  // The tools every build shares, made by the first build loaded in a run (build_tools.cpp);
  // true when this call made them.
  bool LoadTools();
  // The tools' atlas from the folder and its layers under their names, for the tools
  // view the element describes; the atlas is returned. (A build view's own layers load
  // as a quest's, from the build's folder: LoadLayers is inherited unchanged.)
  TBatch* LoadToolsLayers(TXmlNode& viewElement, const std::string& folder);
  void SaveQuest() override;
  // Writes the BUILDQUEST element (no settings).
  void SaveQuest(TXmlNode& root) override;

  std::string GetFolder() const override { return "quests/build_" + GetName() + "/"; }
  const TBatchImage* GetLayer(const std::string& key) const override;
  TBatch* GetBatch(const std::string& viewName) const override;
  CBaseEntity* FindEntity(const std::string& id) const override;

  // ---- the screen (build.cpp) ----
  void EnterLocation() override;
  void LeaveLocation() override;
  void SwitchView(const std::string& name) override;
  void OnCommand(const std::string& name) override;
  void OnMenuCommand(const std::string& name) override;
  void Update(float dt) override;
  void DrawOver() override;
  bool IsBuildMode() const override { return true; }
  void ShowNoMoney() override;
  bool SetPanelTasks(CTaskManager* tasks) override;
  void CheckTask(std::string taskId) override;
  bool IsMiniStatsShown() const override { return miniStats_ && miniStats_->IsShown(); }
  void HideMiniStats() override {
    if (miniStats_) miniStats_->Hide();
  }
  TWindow* GetToolsPanel() const override;
  TPoint GetToolsPanelCursor() const override;
  ICollectPanel* GetToolsContent() const override;
  bool IsToolsPanelShown() const override;
  void HideToolsPanel() override;
  // Every build view with a task list starts its next automatic group.
  void ActivateTaskLists();
  // The music and ambience of the restaurant and its current view (build_sounds.cpp).
  void PlayLocationSounds();
  // The name of the map location the build belongs to: the key of the restaurant's own
  // values (stars, hats, days played, figures).
  std::string GetLocationName() const;

  // ---- switching and the day cycle (build_switch.cpp) ----
  // "" toggles between the task panel and the day chooser; "level" and "quest" ask for
  // one of them.
  void Switch(const std::string& mode) override;
  // A day started from the chooser has ended.
  void LevelPlayed(bool won);
  std::string NextTask(std::string id) override;
  bool OnEntityPick(const std::string& id, const std::string& hook) override;
  void ModalTextMessage(std::string text, std::string when) override;
  void RunPendingAction(const TEvent& event) override;
  bool GetStarSlotPos(int32_t n, TPoint* point) const override;
  void OnStarArrived() override;

  // ---- script functions (build_functions.cpp) ----
  void ShowTools();
  void AllowTask(std::string viewName, std::string count);
  std::string CheckTaskDone(std::string taskId);
  void ActivateTaskGroup(std::string group);
  std::string IsCompleted(std::string taskId);
  void ActivateTool(std::string id, std::string second) {}
  void AddBonus(std::string amount);
  void StarFly(std::string id);
  void SwitchMode(std::string mode) { Switch(mode); }
  void ActivateLevel();
  std::string ToolsIsOpen();
  void UnlockTools();
  void ClearCleanHints();
  void PushCleanHint(std::string id);

  // ---- parts ----
  IDayChooser* GetDayChooser() const { return chooser_.get(); }
  CBuildPanel* BuildPanel() const;
  TWindow* GetBuildPanel() const override { return GetPanel(); }
  CStarCounter* GetStarCounter() const { return starCounter_.get(); }
  CButton<CQuest>* GetToolsButton() const { return toolsButton_; }
  // The current view's task list, or null.
  IBuildTasks* CurrentTasks() const;
  const std::vector<std::string>& CheckedTasks() const { return checkedTasks_; }
  // Null unless the build's file or save has a TUTORIAL.
  TTutorialQueue* GetTutorial() const { return tutorial_.get(); }
  // A save of the build was written.
  bool IsSaved() const { return saved_; }

 private:
  void EnableToolsButton();
  void FrontPanels();
  void UpdateMiniStats();
  // The build panel: open flag, slide, front; the day chooser likewise.
  void OpenChooser(bool emptyHand);
  void OpenBuildPanel(bool emptyHand);
  bool HandHoldsPaint() const;

  std::unique_ptr<IDayChooser> chooser_;
  std::unique_ptr<CStarCounter> starCounter_;
  std::unique_ptr<IMiniStats> miniStats_;
  // The stages of the TUTORIAL element, run one after another over the build.
  std::unique_ptr<TTutorialQueue> tutorial_;
  CButton<CQuest>* toolsButton_ = nullptr;  // in the buttons list
  std::vector<std::string> checkedTasks_;
  int noMoneyCount_ = 0;
  bool saved_ = false;
  CTaskManager* tasks_ = nullptr;
};
