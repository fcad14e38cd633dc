#pragma once
// A card of a panel's task list: its place in the row, its name and kind, and the
// flags the list reads (shown, hide requested). Visual tasks and place tasks derive.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"
#include "engine/util/class_tag.h"

class CQuestHost;
class ICollectPanel;
class TXmlNode;

class IPanelTask {
 public:
  KV_CLASS_TAG_ROOT(IPanelTask)

  // Without a card animator (a kind that draws something else) the animator is null.
  IPanelTask(ICollectPanel* owner, CQuestHost* quest, const std::string& name, const std::string& kind,
             bool withCardAnimator = true);
  virtual ~IPanelTask();
  IPanelTask(const IPanelTask&) = delete;
  IPanelTask& operator=(const IPanelTask&) = delete;

  virtual TVec2 GetSize() const = 0;
  virtual void SetPos(int32_t x, int32_t y) = 0;
  virtual void Update(float dt) = 0;
  virtual void Draw() = 0;
  virtual bool HitTest(const TPoint& point) const = 0;
  virtual bool OnMouseDown(const TPoint& point) = 0;
  virtual bool OnMouseUp(const TPoint& point) = 0;
  virtual bool OnMouseMove(const TPoint& point) = 0;
  virtual void SaveState(TXmlNode& element) = 0;
  virtual void Load(TXmlNode& element) = 0;
  virtual bool IsComplete() const = 0;
  // The card's current animation still plays (never without a card animator).
  virtual bool IsAnimating();
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool WantsSave() const = 0;
  virtual bool IsItemPending(const std::string& entityId) const = 0;
  // Appends the ids of the items to the first list (waiting) or the second (held);
  // with a point, only the items under it.
  virtual void CollectDone(std::vector<std::string>* first, std::vector<std::string>* second, const TPoint* point) = 0;

  std::string GetName() const { return name_; }
  const std::string& GetKind() const { return kind_; }
  int32_t GetX() const { return x_; }
  int32_t GetY() const { return y_; }
  bool IsHideRequested() const { return hideRequested_; }
  void RequestHide() { hideRequested_ = true; }
  bool IsShown() const { return shown_; }
  void SetShown(bool shown) { shown_ = shown; }
  CAnimator& GetAnimator() { return *animator_; }
  ICollectPanel* GetOwner() const { return owner_; }
  CQuestHost* GetQuest() const { return quest_; }
  void SetQuest(CQuestHost* quest) { quest_ = quest; }

 protected:
  std::unique_ptr<CAnimator> animator_;
  int32_t x_ = 0;
  int32_t y_ = 0;
  std::string name_;
  std::string kind_;
  ICollectPanel* owner_;
  CQuestHost* quest_;
  bool hideRequested_ = false;
  bool shown_ = false;
};
