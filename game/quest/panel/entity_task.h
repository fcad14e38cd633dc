#pragma once
// Place tasks: a card that shows one item per entity to collect, each drawn where its
// entity's picture lies in the scene and scaled down as a whole to fit the card. An
// item waits gray, shows its normal picture once it holds its entity, and is used up
// when a press gives the entity back into the hand. Hovering an item enlarges it and,
// after 0.3 s, opens an item hint.

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/safe/safe_pointer.h"
#include "game/quest/panel/panel_task.h"

class CEntity;
class CItemHint;
class CSpriteAnimModel;
class CView;
class TBatchImage;

// The view named by a held entity's "master_view"; the tools view when the quest has no
// view of that name.
CView* FindHeldEntityView(CQuestHost* quest, const std::string& name);

// One item of a place task; it deletes a held entity with itself.
struct TPanelItem {
  TPanelItem();
  ~TPanelItem();
  TPanelItem(const TPanelItem&) = delete;
  TPanelItem& operator=(const TPanelItem&) = delete;

  std::unique_ptr<TBatchImage> gray;
  std::unique_ptr<TBatchImage> normal;  // null when the model names no layer image
  TSafePointer<CEntity*> entity;
  CSpriteAnimModel* sprite = nullptr;  // owned by the task's animator
  std::string model;
  std::string grayName;
  std::string id;
  bool filled = false;
  bool usedUp = false;
};

// The place tasks' common base: the items and the items waiting to be deleted.
class IEntityTask : public IPanelTask {
 public:
  KV_CLASS_TAG(IEntityTask, IPanelTask)
  using IPanelTask::IPanelTask;
  ~IEntityTask() override;

  bool IsItemPending(const std::string&) const override { return true; }
  void CollectDone(std::vector<std::string>* first, std::vector<std::string>* second, const TPoint* point) override;
  bool IsComplete() const override;

  virtual bool HitItem(const TPanelItem& item, const TPoint& point, bool alphaTest) const = 0;
  virtual TPanelItem* FindItem(const std::string& id) const;
  const std::list<std::unique_ptr<TPanelItem>>& Items() const { return items_; }

 protected:
  std::list<std::unique_ptr<TPanelItem>> items_;
  std::vector<std::unique_ptr<TPanelItem>> removed_;
};

class CEntityTask : public IEntityTask {
 public:
  KV_CLASS_TAG(CEntityTask, IEntityTask)

  static constexpr int32_t kItemBoxWidth = 625;
  static constexpr int32_t kItemBoxHeight = 80;
  static constexpr float kHintDelay = 0.3f;

  CEntityTask(ICollectPanel* owner, CQuestHost* quest, const std::string& name, int32_t boxWidth, int32_t boxHeight);
  ~CEntityTask() override;

  TVec2 GetSize() const override { return TVec2(width_, height_); }
  void SetPos(int32_t x, int32_t y) override;
  void Update(float dt) override;
  void Draw() override;
  bool HitTest(const TPoint& point) const override;
  bool OnMouseDown(const TPoint& point) override { return TakeBack(point); }
  bool OnMouseUp(const TPoint&) override { return false; }
  bool OnMouseMove(const TPoint& point) override;
  void SaveState(TXmlNode& element) override;
  void Load(TXmlNode& element) override;
  void Show() override;
  void Hide() override {}
  bool WantsSave() const override { return !items_.empty(); }

  // The card's own handles: "pos" (its centre), "scale" and "trans" (its fade), which
  // every item's models follow, and the animation "show" that fades the card in.
  virtual void InitAnimator();
  bool HitItem(const TPanelItem& item, const TPoint& point, bool alphaTest) const override;
  // A new item; with buildNow its picture is made at once.
  virtual TPanelItem* AddItem(const std::string& entityId, const std::string& model, const std::string& grayName,
                              bool buildNow);
  // Scale and size from the items' scene pictures.
  virtual void Layout();
  virtual TVec2 GetItemSize(const std::string& id) const;
  // Top-left of the item's picture on the screen.
  virtual TVec2 GetItemPos(const std::string& id) const;
  virtual CEntity* GetItemEntity(const std::string& id) const;
  // The item of the entity's id takes it; false when none waits for that id.
  virtual bool TakeEntity(CEntity* entity);
  virtual void RemoveItem(const std::string& id);

  void FillItem(CEntity* entity, TPanelItem& item);
  void ClearItem(TPanelItem& item);
  // A press on a filled item gives its entity into the hand.
  bool TakeBack(const TPoint& point);
  // The item's sprite and the models that place, fade and scale it from the card's
  // handles, and its hover animations "<id>on" and "<id>off".
  void BuildItemModel(TPanelItem& item);

  double GetScale() const { return scale_; }
  bool IsTakeBackAllowed() const { return takeBackAllowed_; }
  CItemHint* GetHint() const { return hint_.Get(); }

 protected:
  // A float handle of the card's animator ("trans.h", "<id>_trans.h"); nothing when it
  // does not exist.
  void SetHandle(const std::string& path, float value);
  // Grows a filled item to 1.2 or shrinks it back to 1, at one unit per second.
  void ItemOn(TPanelItem& item) { StartHover(item, "on", 1.2f); }
  void ItemOff(TPanelItem& item) { StartHover(item, "off", 1.0f); }
  void StartHover(TPanelItem& item, const std::string& suffix, float target);
  // The item at its resting size, its hover ended.
  void RestItem(TPanelItem& item);
  // The item's sprite and models leave the animator.
  void RemoveItemModels(TPanelItem& item);
  void StopHover();
  void LoadItems(TXmlNode& element);
  void SaveItems(TXmlNode& element);

  double scale_ = 1.0;
  float width_ = 0.0f;
  float height_ = 0.0f;
  float centreX_ = 0.0f;
  float centreY_ = 0.0f;
  int32_t margin_ = 0;
  int32_t boxHeight_;
  int32_t boxWidth_;
  float hoverTime_ = 0.0f;
  TPanelItem* hovered_ = nullptr;
  bool hovering_ = false;
  TSafePointer<CItemHint*> hint_;
  bool takeBackAllowed_ = true;
};
