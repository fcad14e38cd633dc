#pragma once
// The quest window: the screen of a location while the player is inside it. It owns
// the location's views, its script, the panel's task list, the running effects and the
// opener and closer events, loads the location from its file or the player's save and
// writes it back. The script functions of the quest are its methods; the build mode
// derives from it.

#include <memory>
#include <string>
#include <vector>

#include "engine/safe/safe_pointer.h"
#include "game/level/day_random.h"
#include "game/level/multi_click_alert.h"
#include "game/quest/event_manager.h"
#include "game/quest/quest_location.h"
#include "game/quest/quest_tasks.h"
#include "game/world/panel.h"
#include "game/world/script/quest_host.h"

// The quest's views end here; the panel takes the strip below, down to 768.
constexpr int kQuestPanelTop = 646;

class CQuest : public CQuestHost {
 public:
  KV_CLASS_TAG(CQuest, CQuestHost)

  // The quest is nameless until LoadQuest names it (the window's name is the quest's name).
  explicit CQuest(IQuestLocation* owner = nullptr);
  ~CQuest() override;

  // ---- the quest file and the save (quest_loading.cpp) ----
  // From name + "_save" when the player has a sound one, else from the quest file.
  // Then the location's character.
  void LoadQuest(const std::string& name);
  // Builds the quest from a QUEST element in three passes: layers, then script, events
  // and views, then tasks.
  void LoadQuestTree(TXmlNode& quest);
  void LoadViews(TXmlNode& element) override;
  void LoadPanelElement(TXmlNode& element);
  // Moves the panel to the stage id (the next one when empty); answers "".
  virtual std::string NextTask(std::string id);
  // Writes the whole state into the player's settings; refused while a save runs.
  virtual void SaveQuest();
  // The location is left for the map or another map: its save becomes the marker
  // "deleted", so the next visit starts it from the quest file.
  void MarkLeft();
  // Writes the QUEST element (no settings).
  void SaveQuest(TXmlNode& quest) override;
  // The build mode's task manager (tasks/quest_task_list.cpp).
  std::unique_ptr<ITaskList> CreateTaskList() override;
  int32_t GetTaskNumber() const { return taskNumber_; }
  // The quest's task stages (its PANEL element); a build has none.
  TXmlNode* GetPanelElement() const { return panelElement_.get(); }
  bool IsSaving() const { return saving_; }

  // ---- the scene (quest.cpp) ----
  CBaseEntity* FindEntity(const std::string& id) const override;
  CView* GetView(const std::string& name) const override;
  void EnterLocation() override;
  void LeaveLocation() override;
  virtual void OnCommand(const std::string& name);
  virtual void OnMenuCommand(const std::string& name);
  void DeleteObj(std::string id) override;
  void OnItemPlaced(const std::string& id) override;
  bool ShowHintArrow() override;
  // Script function: a base view through the animated switch, a child view in the
  // frame (quest_views.cpp).
  void OpenView(std::string view, std::string entityId) override;
  void SetModalEffect(CBaseEffect* effect) override;
  void CloseModalEffect() override;
  void FinishEffects() override;
  void RegisterScriptFunctions(TScriptPool& pool) override;
  // A build's current tutorial stage filters its clicks (tutorial/quest_tutorial.cpp).
  bool IsTutorialRunning() const override;
  bool IsTutorialClickAllowed(const TPoint& point) const override;
  // Calls a global of the quest script when its text defines it; "false" otherwise.
  std::string RunGlobal(std::string name, std::string argument1, std::string argument2);
  bool RunGlobalTest(const std::string& name, const std::string& argument1 = "", const std::string& argument2 = "");
  void DeleteHand() { DeleteHeldEntity(); }
  IQuestLocation* GetOwner() const { return owner_.Get(); }

  // ---- the panel ----
  IPanel* GetPanel() const { return panel_; }
  IQuestTasks* GetTasks() const { return tasks_; }
  // Puts another panel (or none) in place of the quest panel; the quest owns it, and its
  // content is the task list when it is one.
  void SetPanel(IPanel* panel);

  // ---- events and dialogs (quest_events.cpp) ----
  CEventManager& Events() { return *events_; }
  bool HasPendingEvent() const override;
  TPoint GetQuestPanelCursor() const override;
  virtual void RunPendingAction(const TEvent& event);
  virtual void ModalTextMessage(std::string text, std::string when);
  void ShowModalWindow();
  // Waits for the event the when-argument names, else the host's character says it.
  void QuestTalk(std::string text, std::string when, std::string seconds) override;
  void ShowQuestCompleteWindow(std::string name, std::string when);
  void ShowLocationCompleteWindow(std::string name, std::string when);
  void ShowFilm(std::string film, std::string second, std::string when);
  void SetActor(std::string picture) { portrait_ = picture; }
  const std::string& GetPortrait() const { return portrait_; }

  // ---- script functions on the scene (quest_scene_functions.cpp) ----
  void CreateObj(std::string id, std::string view, std::string layerKey, std::string kind);
  void SetAnimator(std::string id, std::string file, std::string animation);
  void SetAnimation(std::string id, std::string animation);
  void MoveToView(std::string id, std::string view) {}
  std::string Exist(std::string id);
  void SetPick(std::string id, std::string flag);
  void SetClickMode(std::string id, std::string mode);
  void Show(std::string id, std::string flag);
  void ShowShadow(std::string id, std::string flag);
  void ShiftLevel(std::string id, std::string referenceId, std::string delta);
  void SetViewValue(std::string view, std::string key, std::string value);
  std::string GetViewValue(std::string view, std::string key);

  // ---- script functions for effects (quest_effect_functions.cpp) ----
  void ShowEffect(const std::string& id, const std::string& name) override;
  void HideEffect(std::string id, std::string name);
  // The words that start no effect, then the host's.
  std::string RunFunction(std::string name, std::string argument1, std::string argument2) override;
  void DelayAction(std::string seconds, std::string luaText);
  void ShowHint(std::string id);

  // ---- tasks, sound and the map (quest_task_functions.cpp) ----
  void Cash(std::string id);
  void AddTask(std::string taskId, std::string second, std::string third);
  void AddCashTask(std::string id);
  void DeleteTask(std::string id);
  void PlayEnvironment(std::string name);
  void PlayMusic(std::string name, std::string second) {}
  void MusicPlayer_PlayPreset(std::string name) {}
  void CloseQuest() { LeaveLocation(); }
  void LoadMap(std::string map);
  void MapMessage(std::string luaText);

  // A click on nothing in a view costs some of the click budget; when it runs out the
  // alert's ring wanders and the mouse is held for a while.
  void MultiClickAlert() override;
  const ::MultiClickAlert* GetClickAlert() const { return &clickAlert_; }

  void Update(float dt) override;
  void DrawOver() override;

 protected:
  // The build mode's constructor: only the containers, the texts and the alert, not yet
  // loaded. The build stores its owner and makes its alert and its event manager itself;
  // it has no panel until LoadBuild makes its build panel, and no task stages.
  struct TContainersOnly {};
  explicit CQuest(TContainersOnly);
  void SetOwner(IQuestLocation* owner) { owner_ = owner; }
  void LoadClickAlert();
  // The opener and closer lists; their events go to RunPendingAction, a build's too.
  void MakeEventManager();

  // Lets go of the mouse the alert holds: the quest is leaving the screen.
  void ReleaseClickAlert();
  // The alert's ring, over everything else the quest draws.
  void DrawClickAlert();

  // Once the restaurant named like this location is completed and holds a deposit, the
  // financial report opens after each of its days ("<name>_allow_stats"). A plain
  // quest names no restaurant, so nothing changes for it.
  void AllowStatsWhenCompleted();
  // A save runs from BeginSave to EndSave: a leave or a map load asked for meanwhile (by
  // the effects the save finishes) waits, and comes at EndSave. False when a save
  // already runs: the second one is refused (logged).
  bool BeginSave();
  void EndSave();
  // Appends the event to the list the when-argument names; true when it was queued
  // or dropped, false when the action is to happen now.
  bool QueueByWhen(const TEvent& event, const std::string& when);
  // A completion window ("quest" or "location") now or by its when-argument.
  void ShowCompleteWindow(const char* eventType, const char* kind, const std::string& name, const std::string& when);

 private:
  std::unique_ptr<CEventManager> events_;
  // The bytes of script text the quest's delayed actions keep (DelayAction).
  std::shared_ptr<size_t> delayedBytes_ = std::make_shared<size_t>(0);
  IPanel* panel_ = nullptr;       // a child window once loaded, else owned here
  IQuestTasks* tasks_ = nullptr;  // the panel's content
  TSafePointer<IQuestLocation*> owner_;
  std::unique_ptr<TXmlNode> panelElement_;
  int32_t taskNumber_ = 0;
  std::string portrait_ = "candy";
  bool saving_ = false;
  bool leaveAfterSave_ = false;
  std::string mapAfterSave_;
  TDayRandom alertRandom_;
  ::MultiClickAlert clickAlert_{alertRandom_};
  // The animated switch to a base view while it plays (it owns itself).
  TSafePointer<TWindow*> viewSwitcher_;
};

// A switch into a quest ends by entering its location.
inline void ActivateSwitchTarget(CQuest* quest) { quest->EnterLocation(); }
