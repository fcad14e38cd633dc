#pragma once
// A task that lists entities of the scenes by id and is done once each of them is: the
// base of the trash and action tasks. Each listed id is tested in list order through
// the kind's own test (the quest's Exist and GetValue); no Lua text is made from the
// ids, so an id read from a file or a save is only ever data.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/safe/safe_pointer.h"
#include "game/quest/panel/panel_task.h"

class CBaseEntity;

class IVisualTask : public IPanelTask {
 public:
  KV_CLASS_TAG(IVisualTask, IPanelTask)

  // The element is kept as loaded: the task saves itself exactly so.
  IVisualTask(ICollectPanel* owner, CQuestHost* quest, TXmlNode& element, const std::string& kind, float width,
              float height);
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

  // Hides the task once every listed entity passes its test (at once with none);
  // nothing while it already hides.
  virtual void CheckDone();
  bool HasItem(const std::string& entityId) const { return items_.count(entityId) > 0; }
  const std::vector<std::string>& ListedIds() const { return listed_; }

 protected:
  // Lists the entity (found now or not); the kinds call it while they load.
  void ListEntity(const std::string& entityId);
  // Whether the listed entity needs no more work; the kind's test.
  virtual bool IsEntityDone(const std::string& entityId) = 0;

  float width_;
  float height_;
  std::map<std::string, TSafePointer<CBaseEntity*>> items_;
  std::vector<std::string> listed_;  // the ids in the order they were listed
  std::unique_ptr<TXmlNode> loaded_;
};
