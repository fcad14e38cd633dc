#pragma once
// The build list's trash task (TRASH): pieces of rubbish in the scenes, shown as a row
// of five icons that fill up as the pieces are cleared. It is done when none of its
// pieces exists any more.

#include <array>
#include <memory>
#include <string>

#include "game/quest/panel/visual_task.h"

class CStaticPanel;

class CTrashTask : public IVisualTask {
 public:
  KV_CLASS_TAG(CTrashTask, IVisualTask)

  static constexpr int kIconCount = 5;
  static constexpr float kWidth = 620.0f;
  static constexpr float kHeight = 93.0f;

  CTrashTask(TXmlNode& element, CStaticPanel& list);
  ~CTrashTask() override;

  // Lists the pieces: ITEM children untyped, the ITEM children of a TEXT with its
  // "trash_type"; then makes the icons.
  void Load(TXmlNode& element) override;
  // Only stores the corner: the task has no card animator, the icons are placed at load.
  void SetPos(int32_t x, int32_t y) override {
    x_ = x;
    y_ = y;
  }
  // Fills the icons from the pieces cleared so far.
  void Update(float dt) override;
  void Draw() override;
  void Show() override;
  void Hide() override;
  bool IsAnimating() override;
  bool IsItemPending(const std::string& entityId) const override;

  // The picture an icon shows: 1 empty, 2 half, 3 full.
  int IconState(int icon) const { return icons_[icon].state; }
  CAnimator& IconAnimator(int icon) { return *icons_[icon].animator; }
  // The listed pieces (each id once) per icon.
  float GetShare() const { return share_; }
  int ClearedCount() const;

 private:
  struct TTrashIcon {
    std::unique_ptr<CAnimator> animator;
    int state = 1;
  };
  // Adds the piece's check line ("done" once it no longer exists); a type is given to
  // the entity.
  void ListPiece(const std::string& entityId, const std::string& type);
  // Fades the icon over to picture n (2 or 3).
  void SetIconState(TTrashIcon& icon, int n);

  std::array<TTrashIcon, kIconCount> icons_;
  float share_ = 0.0f;
};
