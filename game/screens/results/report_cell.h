#pragma once
// One restaurant's row of the financial report: its picture and name, the money it made
// since the last report (counted up by the report), and its stars and golden hats, the
// ones gained since the last report blinking.

#include <cstdint>
#include <string>
#include <vector>

#include "anim/core/animator.h"

// The text of a text model of the animator; a missing or non-text model is left out.
void SetReportText(CAnimator& animator, const std::string& model, const std::string& text);

// A star or hat of a row, shown and hidden through its "<model>.trans" handle. A newly
// gained mark goes out and comes back twice, 0.15 s apart, and stays shown.
class ScoreMark {
 public:
  ScoreMark(CAnimator* animator, const std::string& model) : animator_(animator), model_(model) {}

  void Show();
  void Hide();
  void StartBlinking() { blinking_ = true; }
  void Update(float dt);

  bool IsShown() const { return shown_; }
  bool IsBlinking() const { return blinking_; }
  int32_t GetBlinkCount() const { return blinkCount_; }

 private:
  void SetTrans(float value);

  CAnimator* animator_;
  std::string model_;
  float timer_ = 0.0f;
  bool blinking_ = false;
  bool shown_ = true;
  int32_t blinkCount_ = 0;
};

class CReportCell {
 public:
  // The row of the restaurant, its centre ("pivot.h") at (x, y), filled.
  CReportCell(const std::string& restaurant, int32_t x, int32_t y);
  virtual ~CReportCell() = default;
  CReportCell(const CReportCell&) = delete;
  CReportCell& operator=(const CReportCell&) = delete;

  // Picture, name, amount, stars and hats from the progress record.
  void Fill();
  // The part not yet counted: while it is above 0 the row shows "+" and the counted
  // part; at 0 (or below, which counts as 0) the whole profit without a sign.
  void SetRemaining(int32_t remaining);
  // Marks from the first hidden past the current scores; those between the last
  // report's scores and the current ones blink.
  void SetScores(int32_t stars, int32_t hats, int32_t lastStars, int32_t lastHats);
  void Update(float dt);
  void Draw() { animator_.Draw(); }

  const std::string& GetRestaurant() const { return restaurant_; }
  int32_t GetProfit() const { return profit_; }
  int32_t GetRemaining() const { return remaining_; }
  const std::vector<ScoreMark>& StarMarks() const { return stars_; }
  const std::vector<ScoreMark>& HatMarks() const { return hats_; }
  CAnimator& GetAnimator() { return animator_; }

 private:
  CAnimator animator_;
  std::string restaurant_;
  int32_t profit_ = 0;
  int32_t remaining_ = 0;
  std::vector<ScoreMark> stars_;
  std::vector<ScoreMark> hats_;
};
