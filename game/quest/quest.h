#pragma once
// The quest window of a location and the build mode of a restaurant, so far only with
// what the screen switches use of them: the location's name, its current view and its
// enter operation.

#include <string>

#include "ui/window.h"

class CQuest : public TWindow {
 public:
  KV_CLASS_TAG(CQuest, TWindow)

  // The window's name is the quest's name; its saved state lives under name + "_save".
  explicit CQuest(const std::string& name);

  // The location becomes the player's current one (first-visit hook, music, opener
  // events as they come).
  virtual void EnterLocation() { ++enterCount_; }
  // Shows the named view.
  void SwitchView(const std::string& view) { currentView_ = view; }
  const std::string& GetCurrentView() const { return currentView_; }
  int EnterCount() const { return enterCount_; }

 private:
  std::string currentView_;
  int enterCount_ = 0;
};

class CBuild : public CQuest {
 public:
  KV_CLASS_TAG(CBuild, CQuest)
  using CQuest::CQuest;
};

// A switch into a quest ends by entering its location.
inline void ActivateSwitchTarget(CQuest* quest) { quest->EnterLocation(); }
