#pragma once
// The build's star counter: the place at the top of the build where flying stars land
// (the build does not draw it), the restaurant's earned stars, and the bonus gathered
// towards the next star (kept under "<build>_score_part").

#include <memory>
#include <string>

#include "engine/math/rect.h"

class CAnimator;
class CQuestHost;
class CSpriteProgress;

class CStarCounter {
 public:
  // Reads the score part of the build.
  CStarCounter(CQuestHost* build, std::string restaurant);
  ~CStarCounter();

  // The plate's top-left corner; the stars sit 3 in and centred 20 down.
  void SetPos(int x, int y);
  void Update(float dt);
  // The star bar shows the restaurant's earned share again (after a star has landed).
  void RefreshStars();
  // Adds to the score part, held to ±6 (logged); every full cscore step launches a
  // star. Without a score record (a step of 0 or less) no star is launched.
  void AddScore(float amount);
  // Where the n-th star in flight lands.
  TPoint GetStarSlotPos(int n) const;
  // Reads "<build>_score_part", held to ±6 like the sum (a damaged value is logged).
  void LoadScorePart();
  void SaveScorePart() const;
  float GetScorePart() const { return scorePart_; }
  const std::string& GetRestaurant() const { return restaurant_; }

 private:
  void LaunchStar();

  std::unique_ptr<CAnimator> animator_;
  CSpriteProgress* stars_ = nullptr;
  CQuestHost* build_;
  std::string restaurant_;
  int x_ = 0;
  int y_ = 0;
  float scorePart_ = 0.0f;
};
