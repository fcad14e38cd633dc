#pragma once
// The host of a quest location's scenes: the window that owns the views, their atlases
// and layer pictures, the entity in the player's hand, the running effects and the
// quest's script. The quest window and the build mode derive from it; views, entities
// and effects reach it through this interface, and its script functions are what the
// scene scripts call.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "engine/assets/batch.h"
#include "engine/safe/safe_pointer.h"
#include "game/world/effects/effect_list.h"
#include "ui/script/script_holder.h"
#include "ui/window.h"

class CBaseEntity;
class CCharacterEffect;
class CEntity;
class CView;
class CViewBack;
class IButton;
class ICollectPanel;
class CTaskManager;
class ITaskList;
class TTexturePool;
class TXmlNode;

class CQuestHost : public TWindow {
 public:
  KV_CLASS_TAG(CQuestHost, TWindow)

  // The window's name is the quest's name.
  explicit CQuestHost(const std::string& name);
  // Effects first (they reach the hand and the views), then the hand, then the views.
  ~CQuestHost() override;

  // ---- loading and saving ----
  // Reads "quests/quest_<name>/<name>.xml" and builds the quest from it (a bare host's
  // loader; the quest window and the build mode have their own, by name).
  bool LoadQuest();
  // Builds the quest from a QUEST element (a quest file's root or a saved quest).
  void LoadQuestElement(TXmlNode& quest);
  // The atlas and layer pictures of a view element; an empty folder is the view's own.
  virtual TBatch* LoadLayers(TXmlNode& viewElement, const std::string& folder);
  // Creates the view of a view element whose layers were loaded.
  virtual void LoadViews(TXmlNode& element);
  // Writes every view under its kind keyword, and the quest script.
  virtual void SaveQuest(TXmlNode& quest);
  // The folder of the quest's file and its views.
  virtual std::string GetFolder() const { return "quests/quest_" + GetName() + "/"; }
  // The folder of a view's pictures and files, in the quest's folder.
  std::string GetViewFolder(const std::string& viewName) const;

  // ---- scene ----
  virtual CBaseEntity* FindEntity(const std::string& id) const;
  virtual CView* GetView(const std::string& name) const;
  virtual const TBatchImage* GetLayer(const std::string& key) const;
  virtual TBatch* GetBatch(const std::string& viewName) const;
  // A base view replaces the current one; a child view opens in the view frame, or
  // waits for the frame to close the child view it shows (quest_host_views.cpp).
  virtual void SwitchView(const std::string& name);
  // The script function: the named child view, when it is the one shown, fades out
  // with the frame.
  virtual void CloseView(std::string name);
  // The frame has closed its view: it leaves the quest's children.
  void RemoveViewBack();
  // The frame of child views; a quest makes it as it loads, a bare host on first use.
  CViewBack* GetViewBack();
  bool HasViewBack() const { return viewBack_ != nullptr; }
  virtual void EnterLocation() {}
  virtual void LeaveLocation() {}
  virtual bool OnEntityPick(const std::string& id, const std::string& hook) { return true; }
  virtual void OnEntityUsed(const std::string& id, const std::string& hook) {}
  // A container took the item: the task panel marks the place task of that id.
  virtual void OnItemPlaced(const std::string& id) {}
  // The hint's last step (quest_host_views.cpp): with no hint arrow current, an arrow
  // toward the next view with something to do. The quest window puts its own searches
  // first.
  virtual bool ShowHintArrow();
  virtual void DebugApplyAll() {}
  // Counts a click that hit nothing against rapid clicking (quest_host_actions.cpp).
  virtual void MultiClickAlert();
  int32_t GetAlertCount() const { return alertCount_; }
  // Sends the held entity home; an empty argument counts as "false".
  virtual void PushFromHand(std::string force, std::string reset);
  // Runs the text in a fresh one-state pool that holds only the quest's functions.
  virtual void RunScriptChunk(const std::string& text);
  virtual void ShowEffect(const std::string& id, const std::string& name) {}
  // The scene alone: the current view, the panel, then the effects in the order added.
  virtual void DrawScene();

  // Offers a mouse event at a logical-screen point to the buttons in order; true when
  // one took it.
  bool OfferToButtons(bool (IButton::*handler)(const TPoint&), const TPoint& point);
  void AddButton(std::unique_ptr<IButton> button);

  CView* GetCurrentView() const { return currentView_; }
  CView* GetChildView() const { return childView_; }
  CView* GetRecentView() const { return recentView_; }
  void SetViewUnderConstruction(CView* view) { viewUnderConstruction_ = recentView_ = view; }
  const std::vector<CView*>& Views() const { return views_; }
  // A store the room's save writes into the player's file (a value of an entity or a
  // view, a made entity) grows by bytes: false, the refusal of `call` handed to the
  // running script, when the file could not take it with all else it holds.
  bool ChargeSavedBytes(int64_t bytes, const std::string& call);
  // The room was made again, from its save (fromSave) or else from document, which the
  // player's file does not hold yet: what it holds from now on is counted as it grows.
  void SettleSavedBytes(bool fromSave, const TXmlNode& document);
  // The key of the player's file the room's save goes under.
  std::string SaveKey() const { return GetName() + "_save"; }
  TTexturePool* GetPool() const { return pool_.get(); }

  // ---- the hand ----
  CEntity* GetHand() const { return hand_; }
  // The entity becomes the held one (the hand owns it); a held one is put back first.
  void TakeIntoHand(CEntity* entity);
  // Empties the hand without deleting; the caller owns the entity. The current view's
  // clean hints go with the tool.
  CEntity* ReleaseHand();
  // Empties the hand and clears every safe pointer to the entity at once; the entity is
  // freed at the next update, as its own hook may still be running.
  void DeleteHeldEntity();

  // ---- panels ----
  // The quest panel (a window of the host, not owned here) and its content list.
  void SetQuestPanel(TWindow* window, ICollectPanel* content) {
    questPanel_ = window;
    questPanelContent_ = content;
  }
  TWindow* GetQuestPanel() const { return questPanel_; }
  ICollectPanel* GetQuestPanelContent() const { return questPanelContent_; }
  // Where the cursor was last seen over the quest panel, in the panel's points (where a
  // taken item starts its way to the hand).
  virtual TPoint GetQuestPanelCursor() const { return TPoint(0, 0); }
  // The build mode's tools panel and star statistics; a plain quest has none.
  virtual TWindow* GetToolsPanel() const { return nullptr; }
  virtual ICollectPanel* GetToolsContent() const { return nullptr; }
  virtual bool IsToolsPanelShown() const { return false; }
  virtual void SetToolsPanelShown(bool shown) {}
  // Where the cursor was last seen over the tools panel, in the panel's points.
  virtual TPoint GetToolsPanelCursor() const { return TPoint(0, 0); }
  // The point of the n-th next star slot in the build panel's points; false when none.
  virtual bool GetStarSlotPos(int32_t n, TPoint* point) const { return false; }
  virtual TWindow* GetBuildPanel() const { return nullptr; }
  virtual void OnStarArrived() {}
  // ---- the build mode: what its view, entities and effects ask of it; a plain quest
  // answers "no" and does nothing ----
  virtual bool IsBuildMode() const { return false; }
  // The task list checks the task of that id.
  virtual void CheckTask(std::string taskId) {}
  // The build's mode switch; the build view's darkened scene asks for "quest".
  virtual void Switch(const std::string& mode) {}
  // The animator of the build's score display, drawn by the build view; null when none.
  virtual CAnimator* GetScoreAnimator() const { return nullptr; }
  // "no_money" on the build panel while it is shown, else on the level panel.
  virtual void ShowNoMoney() {}
  virtual bool IsMiniStatsShown() const { return false; }
  virtual void HideMiniStats() {}
  // Hides the tools panel once its own animation has finished.
  virtual void HideToolsPanel() {}
  // A running tutorial lets clicks through only where its stage allows.
  virtual bool IsTutorialRunning() const { return false; }
  // The running tutorial's click test (screen points); true when none filters clicks.
  virtual bool IsTutorialClickAllowed(const TPoint& point) const { return true; }
  // Hands the build view's task list to the build panel; false when the quest has no
  // build panel.
  virtual bool SetPanelTasks(CTaskManager* tasks) { return false; }
  // The task list a build view carries: here one that keeps its elements as they are.
  virtual std::unique_ptr<ITaskList> CreateTaskList();

  // Set first thing by the destructors: effects deleted then must not report back.
  void BeginTeardown() { tearingDown_ = true; }
  bool IsTearingDown() const { return tearingDown_; }

  bool GetTestFlag() const { return testFlag_; }
  void SetTestFlag(bool on) { testFlag_ = on; }
  // A dialog a script opened has not reported back yet (the quest's pending event).
  virtual bool HasPendingEvent() const { return false; }

  // ---- effects ----
  virtual void AddEffect(CBaseEffect* effect);
  // Closes the previous modal popup if still open; a popup's window joins the quest's.
  virtual void SetModalEffect(CBaseEffect* effect);
  // Plays "close" on the modal popup unless it is already closing.
  virtual void CloseModalEffect();
  CBaseEffect* GetModalEffect() const { return effects_.GetModal(); }
  // The location's character ("effects/character.xml"), which a quest makes when its
  // file loads and keeps in its effects (quest_talk.cpp).
  void CreateCharacter();
  CCharacterEffect* GetCharacter() const { return character_.Get(); }
  // Ends every running effect at once except the kinds kept by finish-all.
  virtual void FinishEffects();
  CEffectList& Effects() { return effects_; }

  // ---- script ----
  // Registers the quest's script functions in every state of the pool.
  virtual void RegisterScriptFunctions(TScriptPool& pool);
  virtual void PickObj(std::string id);
  virtual void DeleteObj(std::string id);
  void CatchObj(std::string id);
  void PutObj(std::string id, std::string view);
  void PlaceTo(std::string id, std::string targetId);
  void GlueOn(std::string targetId, std::string itemId);
  void MoveToRecycle(std::string id);
  void AnimDeleteObj(std::string id, std::string mode);
  void ApplyEffect(std::string id, std::string file, std::string luaText);
  std::string GetValue(std::string id, std::string key);
  void SetValue(std::string id, std::string key, std::string value);
  void SetModel(std::string id, std::string layerKey, std::string useLayerPosition);
  void PlaySound(std::string name);
  std::string RunEffect(std::string name, std::string argument, std::string third);
  // "mechanizm_move" starts the gear mechanism; the quest kind adds the words that start
  // no effect.
  virtual std::string RunFunction(std::string name, std::string argument, std::string third);
  // The view functions (quest_view_functions.cpp).
  virtual void OpenView(std::string view, std::string entityId);
  void AllowExit(std::string view, std::string flag);
  void PutToCont(std::string containerId, std::string entityId);
  void SetCenter(std::string id, std::string x, std::string y);
  // A message for a code lock's screen (quest_puzzle_functions.cpp).
  void DispatchMessage(std::string id, std::string message, std::string argument);
  // This quest's character says the text for the seconds (empty: 4). A "when" names the
  // quest event the line waits for; the events belong to the quest kind.
  virtual void QuestTalk(std::string textId, std::string when, std::string seconds);
  const std::string& GetScriptText() const { return scriptText_; }
  IScript* GetScript() const { return script_.get(); }

  void Update(float dt) override;
  // The hand and the effects over the child windows.
  void DrawOver() override;

 protected:
  void ShowView(CView* view);
  // The child-view half of SwitchView (quest_host_views.cpp).
  void OpenChildView(CView* view);
  // Draw of every effect in list order, except that the purchase confirmation is drawn
  // at its window's place.
  void DrawEffects();
  // The quest script: the text, and its holder with two states.
  void LoadScript(const std::string& text);

  std::unique_ptr<TTexturePool> pool_;
  bool testFlag_ = false;
  bool tearingDown_ = false;
  CEntity* hand_ = nullptr;              // owned
  std::vector<CBaseEntity*> condemned_;  // owned; freed at the next update
  std::vector<CView*> views_;            // owned, in load order
  CView* currentView_ = nullptr;
  CView* childView_ = nullptr;
  CView* viewUnderConstruction_ = nullptr;
  CView* recentView_ = nullptr;
  std::unique_ptr<CViewBack> viewBack_;  // a child window only while it shows a view
  std::map<std::string, std::unique_ptr<TBatch>> atlases_;
  std::map<std::string, std::unique_ptr<TBatchImage>> layers_;
  std::vector<std::unique_ptr<IButton>> buttons_;
  CEffectList effects_{CEffectList::kFirstFinishedPerFrame};
  TWindow* questPanel_ = nullptr;
  ICollectPanel* questPanelContent_ = nullptr;
  float lastAlertTime_ = -1.0f;  // the quest's clock when the alert last played
  float clock_ = 0.0f;
  std::unique_ptr<CAnimator> alert_;
  TSafePointer<CCharacterEffect*> character_;  // in the effects
  int32_t alertCount_ = 0;
  std::string scriptText_;
  std::unique_ptr<IScript> script_;
};

// How TMScript<CQuestHost> registers the host's functions: through the virtual above,
// so a quest kind adds its own.
void RegisterHostScriptFunctions(TScriptPool& pool, CQuestHost* host);
