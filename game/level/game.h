#pragma once
// The cooking-day screens, so far only with what the screen switches use of them: the
// order manager, the kitchen ambience and the location the day belongs to.

#include "engine/safe/safe_pointer.h"
#include "game/level/order_manager.h"
#include "ui/window.h"

class IGame : public TWindow {
 public:
  KV_CLASS_TAG(IGame, TWindow)

  // The quest window of the location this day belongs to (null once it has died).
  TWindow* GetQuestWindow() const { return quest_.Get(); }
  void SetQuestWindow(TWindow* quest) { quest_ = quest; }

 private:
  TSafePointer<TWindow*> quest_;
};

class CGame : public IGame {
 public:
  KV_CLASS_TAG(CGame, IGame)

  // Starts the kitchen's ambient sound.
  void StartAmbience() { ambience_ = true; }
  bool IsAmbiencePlaying() const { return ambience_; }
  COrderManager& GetOrderManager() { return orders_; }

 private:
  COrderManager orders_;
  bool ambience_ = false;
};

// A switch into a cooking screen activates nothing by itself; the switches into a day
// start its ambience.
inline void ActivateSwitchTarget(IGame*) {}
