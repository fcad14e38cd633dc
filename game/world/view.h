#pragma once
// A view: one scene of a quest location. A window that shows a background picture and
// the scene's entities (sorted by level), owns the scene's script and keeps named flags.
// The quest builds its views from its file, shows one (and sometimes a child view over
// it) and saves each back under its kind keyword.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/batch.h"
#include "ui/script/script_holder.h"
#include "ui/window.h"

class CBaseEntity;
class CCleanEntity;
class CEntity;
class CQuestHost;
class TXmlNode;

class CView : public TWindow {
 public:
  KV_CLASS_TAG(CView, TWindow)

  // Plain: empty lists, no pictures, no script; for kinds that read their own element.
  CView();
  // From a VIEW element of the quest.
  CView(TXmlNode& element, CQuestHost* quest);
  ~CView() override;

  void Draw() override { DrawScene(); }
  void Update(float dt) override;

  virtual void CreateEntities(TXmlNode& element);
  virtual void LoadView(TXmlNode& element, CQuestHost* quest);
  virtual void DrawScene();
  virtual void SetFlag(const std::string& name, const std::string& value);
  virtual CBaseEntity* FindEntity(const std::string& id) const;
  virtual void OnOpen();
  virtual void OnClose();
  virtual void PlaceEntity(CBaseEntity* entity);
  // Writes the view into an element the caller made under the view's kind keyword.
  virtual void SaveView(TXmlNode& element);

  // ---- input (view_input.cpp) ----
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  bool OnRightDown(const TPoint& point) override;
  bool OnKey(int32_t code) override;

  // ---- hints and checks (view_hints.cpp); the quest sets its test flag around them ----
  bool HasPickable();
  bool ShowPickHint(bool all);
  bool HasApplicable(const std::string& heldId);
  bool ShowApplyHint(const std::string& heldId, bool all);
  // Mouse-over stars on every entity of the mouse-over list that takes the held item.
  void ShowApplyTargets(const std::string& heldId);
  void PushCleanHint(CCleanEntity* spot);
  void ClearCleanHints();
  void RefreshCleanerShine(const std::string& ignored);
  bool CheckCleaners(const std::string& argument, const std::string& stage);
  // True when no cleaning spot of the view still takes the tool: none whose "Check"
  // accepts it still has work of that kind ("3" polishes, the others clean).
  bool IsToolDone(const std::string& toolId, const std::string& toolType);

  std::string GetType() const { return kind_; }
  const std::string& GetViewType() const { return type_; }
  CQuestHost* GetQuest() const { return quest_; }
  // A view shared by several quests (the tools) follows the quest that has it now.
  void SetQuest(CQuestHost* quest) { quest_ = quest; }
  TBatch* GetAtlas() const { return atlas_; }
  // The quest's layer image named by this view's name, "." and the name.
  const TBatchImage* GetLayer(const std::string& name) const;

  // The mouse-over list: entities that react to the cursor.
  void AddEntity(CEntity* entity);
  void RemoveEntity(CEntity* entity);
  void SortEntities();
  // Every buyable entity of the view's mouse-over list loses its hover highlight
  // (build_view.cpp).
  static void ClearBuyMouseOver(CView* view);
  // Out of the scene at once, freed at the next update (the held entity: see the quest).
  void DeleteEntity(CBaseEntity* entity);
  void DetachEntity(CBaseEntity* entity);
  // Lists an entity that belongs to no view's list (one leaving the hand for good), so
  // that DeleteEntity frees it.
  void AdoptEntity(CBaseEntity* entity) {
    if (entity && !Lists(entity)) AppendEntity(entity);
  }

  std::string GetFlag(const std::string& name) const;
  void SetAllowExit(bool allowed);
  bool CallScriptFunction(const std::string& name, const std::string& argument);

  const std::vector<CBaseEntity*>& Entities() const { return entities_; }
  std::vector<CEntity*> MouseOverEntities() const;
  const std::map<std::string, std::string>& Flags() const { return flags_; }
  // The bytes of the flags' names and values.
  size_t FlagBytes() const { return flagBytes_; }
  const std::string& GetScriptText() const { return scriptText_; }
  const TBatchImage* GetBackground() const { return background_.get(); }
  const TBatchImage* GetBackPicture() const { return back_.get(); }
  // A point of the view mapped through its camera and moved by its top-left corner.
  TPoint ToScreenPoint(const TPoint& local) const;
  const TPoint& GetLastMousePoint() const { return lastMouse_; }
  bool IsButtonDown() const { return buttonDown_; }
  // The entity is in this view's entity list.
  bool Lists(const CBaseEntity* entity) const;

  const std::vector<CEntity*>& Arrows() const { return arrows_; }

 protected:
  void ForgetArrow(const CBaseEntity* entity);
  // At the end of the entity list (unsorted), in the mouse-over list when it reacts to
  // the cursor.
  void AppendEntity(CBaseEntity* entity);
  // The layer of that name, else the grey 800 × 600 default.
  void MakeBackground(const std::string& layerName);
  // The element's content becomes the view's script, run by a holder bound to the quest.
  void LoadScript(TXmlNode& element, CQuestHost* quest);
  // The press as the entities take it: the held entity's "Put", then the entities from
  // the top down (those that died or left the list meanwhile skipped); true when one
  // took it.
  bool ClickEntities(const TPoint& point);

  std::vector<CBaseEntity*> entities_;             // owned, sorted by level
  std::vector<TSafePointer<CEntity*>> mouseOver_;  // sorted by level
  std::vector<TSafePointer<CEntity*>> cleanHints_;
  std::vector<CBaseEntity*> deferredDelete_;  // owned
  CQuestHost* quest_ = nullptr;
  std::string type_;
  TBatch* atlas_ = nullptr;
  std::unique_ptr<TBatchImage> back_;
  std::unique_ptr<TBatchImage> background_;
  TPoint lastMouse_;
  bool clickedThisFrame_ = false;
  bool buttonDown_ = false;
  std::string kind_ = "VIEW";
  std::unique_ptr<IScript> script_;
  std::string scriptText_;
  std::map<std::string, std::string> flags_;
  size_t flagBytes_ = 0;
  std::vector<CEntity*> arrows_;
  int32_t unplacedCount_ = 0;
};
