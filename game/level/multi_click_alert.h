#pragma once
// The alert against clicking wildly on nothing: every such click costs 0.3 of a budget
// that refills at 0.1 per second; when the budget runs out a red ring wanders along a
// curve through six hops of 100 pixels (the keys of its animation "go") and the mouse
// stays blocked for 4.2 seconds.
//
// The alert lets go of the mouse when its time is up; a window that leaves while it runs
// releases it, and so does its deletion, so a window that stops running never leaves the
// mouse blocked.

#include <vector>

#include "anim/core/animator.h"
#include "engine/math/vec.h"

class TDayRandom;
class TTexturePool;

class MultiClickAlert {
 public:
  static constexpr int kHops = 6;
  // Redraws of one hop's target before the hop is pulled into the area instead: with a
  // scripted random that never lands inside, the redraws went on for ever.
  static constexpr int kMaxRedraws = 32;

  explicit MultiClickAlert(TDayRandom& random) : random_(random) {}
  ~MultiClickAlert() { Release(); }
  MultiClickAlert(const MultiClickAlert&) = delete;
  MultiClickAlert& operator=(const MultiClickAlert&) = delete;

  void Load(TTexturePool* pool);
  // A click on nothing at (x, y) inside the area.
  void OnClick(int x, int y, int left, int top, int width, int height);
  void Show(int x, int y, int left, int top, int width, int height);
  void Update(float dt);
  // Drawn while its path "go" runs.
  void Draw();
  // Unblocks the mouse while the alert runs.
  void Release();

  bool IsRunning() const { return hideTime_ != 0.0f; }
  float GetBudget() const { return budget_; }
  void SetPaused(bool paused) { paused_ = paused; }
  // The path's points: the click, then one per hop.
  const std::vector<TVec2>& GetPath() const { return path_; }
  CAnimator& GetAnimator() { return animator_; }

 private:
  TDayRandom& random_;
  CAnimator animator_;
  float time_ = 0.0f;
  float hideTime_ = 0.0f;
  bool paused_ = false;
  float budget_ = 1.0f;
  std::vector<TVec2> path_;
};
