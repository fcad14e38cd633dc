#pragma once
// The scene of a restaurant's build mode (BUILD): a view over the whole screen that
// owns the build's task list, knows the build-mode entity kinds, dims itself while the
// build shows something else (a click on the dimmed scene switches the build back) and,
// while the player is idle, puts a question mark on the entities that still need care,
// one after another.

#include <list>
#include <memory>
#include <string>

#include "anim/core/animator.h"
#include "engine/safe/safe_pointer.h"
#include "game/world/view.h"
#include "game/world/world_keywords.h"

class CTaskManager;
class ITaskList;

class CBuildView : public CView {
 public:
  KV_CLASS_TAG(CBuildView, CView)

  CBuildView(TXmlNode& element, CQuestHost* quest);
  ~CBuildView() override;

  void Update(float dt) override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  void CreateEntities(TXmlNode& element) override;
  void LoadView(TXmlNode& element, CQuestHost* quest) override;
  void DrawScene() override;
  void OnOpen() override;
  void OnClose() override {}
  void SaveView(TXmlNode& element) override;

  // True darkens the scene ("show"), false clears it ("hide"); a repeated value does nothing.
  void Fade(bool on);
  // The entity's care is done: "beauty_done", off the beauty list, and a question mark
  // on it stops.
  void BeautyDone(CEntity* entity);
  // The idle step: the next needy entity gets a question mark, one at a time.
  void ShowNextBeautyHint();

  ITaskList* GetTaskList() const { return tasks_.get(); }
  // The build mode's task manager behind the list, when the quest made one.
  CTaskManager* GetTaskManager() const;
  CAnimator& FadeAnimator() { return *fade_; }
  std::vector<CEntity*> BeautyList() const;

 private:
  std::unique_ptr<TXmlNode> currentPanelElement_;
  std::unique_ptr<TXmlNode> taskListElement_;
  std::unique_ptr<ITaskList> tasks_;
  std::unique_ptr<CAnimator> fade_;
  std::list<TSafePointer<CEntity*>> beauty_;
};


// The build view's own entity factory: later kinds register here (for example
// RegisterBuildEntityKeyword("SHINE", &MakeEntity<CShine>)). Keywords that are not
// registered make nothing in a build view.
void RegisterBuildEntityKeyword(const std::string& keyword, TEntityCreator creator);
CBaseEntity* CreateBuildEntityByKeyword(const std::string& keyword, TXmlNode& element, CView* view);
// Whether a cleaning spot with these values still needs care.
bool CleanSpotNeedsCare(const CBaseEntity& spot);
