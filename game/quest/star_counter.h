#pragma once
// The build's star counter: where flying stars land, and the bonus gathered towards the
// next star (kept under "<build>_score_part"). It draws nothing itself.

#include <string>

#include "engine/math/rect.h"

class CQuestHost;

class CStarCounter {
 public:
  // Reads the score part of the build.
  CStarCounter(CQuestHost* build, std::string restaurant);

  void SetPos(int x, int y) {
    x_ = x;
    y_ = y;
  }
  // Adds to the score part; every full cscore step launches a star. Without a score
  // record (a step of 0 or less) no star is launched.
  void AddScore(float amount);
  // Where the n-th star in flight lands.
  TPoint GetStarSlotPos(int n) const;
  void LoadScorePart();
  void SaveScorePart() const;
  float GetScorePart() const { return scorePart_; }
  const std::string& GetRestaurant() const { return restaurant_; }

 private:
  void LaunchStar();

  CQuestHost* build_;
  std::string restaurant_;
  int x_ = 0;
  int y_ = 0;
  float scorePart_ = 0.0f;
};
