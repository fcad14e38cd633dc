#pragma once
// A task that lists entities of the scenes by id and is done once each of them is: the
// base of the trash and action tasks. Loading makes a Lua function OnCheck of one test
// line per listed entity (the line belongs to the kind) that answers 'true' once every
// line passes; it runs in a holder of its own with the quest's script functions.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/safe/safe_pointer.h"
#include "game/quest/panel/panel_task.h"

class CBaseEntity;
template <class T>
class TMScript;

class IVisualTask : public IPanelTask {
 public:
  KV_CLASS_TAG(IVisualTask, IPanelTask)

  // The element is kept as loaded: the task saves itself exactly so.
  IVisualTask(ICollectPanel* owner, CQuestHost* quest, TXmlNode& element, const std::string& kind, float width,
              float height, bool withCardAnimator = true);
  ~IVisualTask() override;

  TVec2 GetSize() const override { return TVec2(width_, height_); }
  void SetPos(int32_t x, int32_t y) override;
  void Update(float dt) override { animator_->Update(dt); }
  void Draw() override { animator_->Draw(); }
  bool HitTest(const TPoint&) const override { return false; }
  bool OnMouseDown(const TPoint&) override { return false; }
  bool OnMouseUp(const TPoint&) override { return false; }
  bool OnMouseMove(const TPoint&) override { return false; }
  void SaveState(TXmlNode& element) override;
  bool IsComplete() const override { return false; }
  void Show() override;
  void Hide() override;
  bool WantsSave() const override { return true; }
  void CollectDone(std::vector<std::string>* first, std::vector<std::string>* second, const TPoint* point) override;

  // Calls OnCheck and hides the task when it answers "true"; nothing while it already hides.
  virtual void CheckDone();
  // A slot after CheckDone that no kind fills.
  virtual void Reserved() {}

  bool HasItem(const std::string& entityId) const { return items_.count(entityId) > 0; }
  // The listed entities by id; a pointer is empty when no such entity exists.
  const std::map<std::string, TSafePointer<CBaseEntity*>>& Items() const { return items_; }
  const std::string& GetCheckText() const { return checkText_; }

 protected:
  // Appends the kind's test line for the entity to the check text, the id written as an
  // escaped Lua string between the line's two halves, and records the id with its entity
  // (an empty pointer when there is none). Returns the entity.
  CBaseEntity* BuildCheckScript(const std::string& entityId, const char* lineBeforeId, const char* lineAfterId);
  // Closes the check text and makes the holder that runs it.
  void FinishCheckScript();

  float width_;
  float height_;
  std::unique_ptr<TMScript<CQuestHost>> check_;
  std::string checkText_;
  std::map<std::string, TSafePointer<CBaseEntity*>> items_;
  std::unique_ptr<TXmlNode> loaded_;
};
