#pragma once
// The build mode's statistics panel: the restaurant's rating as stars and hats, its
// daily profit, its best day and its order price. It lives as a child window of the
// build without a fader; a second animator ("effects/stats_move.xml") slides it in
// ("move") and out ("hide"), the window following its "pos" on every update.

#include <cstdint>
#include <memory>
#include <string>

#include "anim/core/animator.h"
#include "engine/assets/batch.h"
#include "game/screens/dialogs/popup.h"

class CMiniStats : public CPopup {
 public:
  KV_CLASS_TAG(CMiniStats, CPopup)

  CMiniStats() = default;
  ~CMiniStats() override;

  // Its own "dialogs/mini_stats/" atlas and "effects/mini_stats.xml"; the move
  // animator; the window placed at "pos"; hidden.
  void Build() override;
  // The popup's update, then the move animator's; the window follows "pos".
  void Update(float dt) override;

  // Builds the panel, fills its captions and sizes it, under the window name.
  void SetCaptions(const std::string& name);
  // The restaurant's rating, stars and hats, and the money texts (a daily profit of 0
  // leaves the daily text as it was).
  void SetValues(const std::string& restaurant, int32_t daily, int32_t max, int32_t price);
  // Slide in or out; a request while either slide still plays is dropped.
  void Show();
  void Hide();

  bool IsShown() const { return shown_; }
  CAnimator* GetMoveAnimator() const { return move_.get(); }

 private:
  bool IsMoving() const;
  void FollowMove();

  std::unique_ptr<CAnimator> move_;
  std::unique_ptr<TBatch> atlas_;
  bool shown_ = false;
};
