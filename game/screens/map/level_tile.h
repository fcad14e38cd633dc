#pragma once
// One day of a restaurant on the day chooser: its caption, the money earned against
// its goal, whether it is open and how well it was passed. Made from a SUBLEVEL element.

#include <memory>
#include <string>

#include "anim/core/animator.h"
#include "engine/math/rect.h"
#include "engine/util/class_tag.h"
#include "game/level/day_host.h"

class CGame;
class TXmlNode;

// What a day's tile and the cook panel call the day: the weekday by its index, or
// "Level r-d" where "level_mode" is "on" (and past the fifth day).
std::string DayCaption(int restaurantNumber, int index);

class CLevel {
 public:
  KV_CLASS_TAG_ROOT(CLevel)

  // Reads the day; x = 129 * index + 245, y = 10; the caption by "level_mode". `file`
  // names the element's file in the errors of numbers outside their range.
  CLevel(TXmlNode& element, CGame* game, int index, int restaurantNumber, const std::string& file);
  virtual ~CLevel() = default;

  // 0 locked, 1 open, 2 passed, 3 passed high; only adds marks.
  void SetState(int state);
  void ShowMoney();
  void SetSelected(bool selected);
  // Strictly inside the tile and on an opaque pixel of "back" (panel coordinates).
  bool HitTest(const TPoint& point) const;
  bool Hover(const TPoint& point);
  // Its mover in the chooser's strip keeps the corner here; the picture stays put.
  void MoveTo(int x, int y) {
    x_ = x;
    y_ = y;
  }
  // Drawn moved by the shift (the strip's offset taken off).
  void Draw(const TPoint& shift);
  void Update(float dt) { animator_.Update(dt); }
  // The money of the day's last play, from the player's save: shown at once (only stored,
  // the tile showed 0 until something else redrew its text).
  void SetMoney(int money);
  // The money the day wrote into its tile, shown.
  void TakeDayMoney();

  const std::string& GetId() const { return id_; }
  const std::string& GetLevel() const { return level_; }
  const std::string& GetCaption() const { return caption_; }
  int GetState() const { return state_; }
  bool IsSelected() const { return selected_; }
  int GetMoney() const { return money_; }
  int GetGoal() const { return goal_; }
  int GetPeople() const { return people_; }
  int GetSub() const { return sub_; }
  int GetX() const { return x_; }
  int GetY() const { return y_; }
  CGame* GetGame() const { return game_; }
  CAnimator& GetAnimator() { return animator_; }
  // What the cooking day reads and writes back.
  TDayTile& DayTile();

 private:
  CAnimator animator_;
  bool selected_ = false;
  int state_ = 0;
  std::string id_;
  std::string level_;
  int x_ = 0;
  int y_ = 0;
  float width_ = 124.0f;
  float height_ = 104.0f;
  int sub_ = 0;
  [[maybe_unused]] int index_ = 0;
  float mindKoef_ = 0.6f;
  float reduceSpeed_ = 2.0f;
  int clientType_ = 0;
  CGame* game_ = nullptr;
  std::string caption_;
  int goal_ = 0;
  int money_ = 0;
  int people_ = 0;
  TDayTile tile_;
};
