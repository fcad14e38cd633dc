#pragma once
// The cook panel: the strip on the right of the cooking-day screen with the day's money,
// goal and customers, its caption, the expert scale and the bonus text, the menu and hint
// buttons, and the order manager with its cells. It is no window: the screen updates, draws and feeds it.
//
// The expert scale rises with a glow and sinks slowly; reaching the top pays 200 once,
// then hearts fly to the money and pay 15 more as the scale empties. Paid orders fill the
// scale and flash it.

#include <memory>
#include <string>

#include "anim/core/animator.h"
#include "engine/math/rect.h"
#include "ui/buttons/button.h"
#include "ui/buttons/hint_button.h"

class CGame;
class COrderManager;
class Ingr;
class TTexturePool;

class CGamePanel {
 public:
  CGamePanel(CGame* game, TTexturePool* pool);
  ~CGamePanel();
  CGamePanel(const CGamePanel&) = delete;
  CGamePanel& operator=(const CGamePanel&) = delete;

  void Update(float dt);
  void Draw();
  // Offers a press to the order cells and the buttons; never takes it.
  bool OnMouseDown(const TPoint& point);
  void OnMouseUp(const TPoint& point);
  void OnMouseMove(const TPoint& point);

  // Money, goal and "served/of the day" from the screen.
  void UpdateCounters();
  // A new day: its caption, an empty scale and fresh order cells.
  void SetLevelCaption(const std::string& caption);
  void LoadLevelOrders(const std::string& levelName);

  // The scale rises at speed (units per second), slowing by 0.5 per second.
  void GlowScale(float speed);
  void FlashScaleOnce();
  void FlashHintButton();
  bool IsHintButtonIdle() const;
  // The tutorial's flashes: on loops the flash, off lets its current cycle end.
  void FlashMoney(bool on) { Flash("money", on); }
  void FlashPeople(bool on) { Flash("people", on); }
  void FlashScale(bool on) { Flash("flash_on", on); }

  // The first free item for the ingredient type in the first waiting order that has one.
  Ingr* FindOrderItem(const std::string& type) const;

  void OnMenu(const std::string& name);
  void OnHint(const std::string& name);

  float GetScaleValue() const { return scaleValue_; }
  float GetScaleSpeed() const { return scaleSpeed_; }
  bool IsFull() const { return full_; }
  bool IsDraining() const { return draining_; }
  const std::string& GetMenuMode() const { return menuMode_; }
  const TRect& GetStrip() const { return strip_; }
  CAnimator& GetAnimator() { return animator_; }
  CButton<CGamePanel>& GetMenuButton() { return *menuButton_; }
  CHintButton<CGamePanel>& GetHintButton() { return *hintButton_; }
  COrderManager& GetOrderManager() { return *orders_; }

 private:
  void SetCounter(const std::string& model, const std::string& text);
  void SetMenuCaption(const std::string& textId);
  void Flash(const std::string& animation, bool on);
  void UpdateHearts(float dt);
  void UpdateScale(float dt);

  CGame* game_;
  TTexturePool* pool_;
  CAnimator animator_;
  float scaleSpeed_ = 0.0f;
  float scaleValue_ = 0.0f;
  std::unique_ptr<COrderManager> orders_;
  std::unique_ptr<CHintButton<CGamePanel>> hintButton_;
  std::unique_ptr<CButton<CGamePanel>> menuButton_;
  float heartTimer_ = 0.0f;
  bool full_ = false;
  bool draining_ = false;
  bool topPaid_ = false;
  TRect strip_;
  std::string menuMode_ = "menu";
};
