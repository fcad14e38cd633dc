#pragma once
// Switches into a cooking day: quicker fades, no cursor while they run, the day's orders
// refilled before its first picture is taken, and its ambience started at the end.

#include "game/level/game.h"
#include "game/quest/quest.h"
#include "ui/cursors.h"
#include "ui/switch/window_switcher.h"

template <class From>
class TToGameSwitcher : public CWindowSwitcher<From, IGame> {
 public:
  TToGameSwitcher(From* source, IGame* game) : CWindowSwitcher<From, IGame>(source, game) {
    this->SetSecondKeyTime("start", "trans", 0.5f);
    this->SetSecondKeyTime("end", "trans", 0.5f);
    SetCursor("none");
  }

 protected:
  void OnFirstPhaseEnded() override {
    if (CGame* game = CastByTag<CGame>(this->GetTarget())) game->GetOrderManager().RefillOrders();
    CWindowSwitcherBase::OnFirstPhaseEnded();
  }
  void OnSecondPhaseEnded() override {
    SetCursor("default");
    this->Finish();
  }
  void ActivateTarget() override {
    if (CGame* game = CastByTag<CGame>(this->GetTarget())) game->StartAmbience();
  }
};

// From one day to the next (the in-game menu).
class CToGameSwitcher2 : public TToGameSwitcher<IGame> {
 public:
  using TToGameSwitcher<IGame>::TToGameSwitcher;
};

// From a location into its cooking day (the day chooser).
class CToGameSwitcher : public TToGameSwitcher<CQuest> {
 public:
  using TToGameSwitcher<CQuest>::TToGameSwitcher;
};
