#pragma once
// Switches that leave a location, or a cooking day, for the map. Before the map's
// picture is taken the location is settled: the map saves its state (with the
// location's) and a plain quest's save is then marked "deleted", so that its next visit
// starts it afresh, and the quest is deleted, while a build mode stays.
// The map class comes from the layer above as the template argument; it provides
// ReloadEvents(CQuest* leaving) and ActivateSwitchTarget(TMap*).

#include "engine/safe/safe_pointer.h"
#include "game/level/game.h"
#include "game/quest/quest.h"
#include "ui/switch/window_switcher.h"

// Unless the quest is a build mode: its save is marked "deleted" and the window is
// closed, so the manager deletes it at its next update (true). A build mode, or no
// quest, stays (false). Closed rather than deleted here: the manager still lists the
// quest, and deleting it now would have it deleted a second time.
bool SettleLeftQuest(CQuest* quest);

template <class TMap>
class CQuestCloser : public CWindowSwitcher<CQuest, TMap> {
 public:
  CQuestCloser(CQuest* quest, TMap* map) : CWindowSwitcher<CQuest, TMap>(quest, map), quest_(quest) {}

  bool ResetSave(CQuest* quest) {
    if (TMap* map = this->GetTarget()) map->ReloadEvents(quest);
    return SettleLeftQuest(quest);
  }

 protected:
  void OnFirstPhaseEnded() override {
    if (ResetSave(quest_.Get())) quest_ = nullptr;
    CWindowSwitcherBase::OnFirstPhaseEnded();
  }

 private:
  TSafePointer<CQuest*> quest_;
};

template <class TMap>
class CGameCloser : public CWindowSwitcher<CGame, TMap> {
 public:
  CGameCloser(CGame* game, TMap* map) : CWindowSwitcher<CGame, TMap>(game, map), game_(game) {}

  // Settles the location the cooking screen belongs to. The screen itself stays with
  // whoever closed it. Always true.
  bool ResetSave(CGame* game) {
    CQuest* quest = game ? CastByTag<CQuest>(game->GetQuestWindow()) : nullptr;
    if (TMap* map = this->GetTarget()) map->ReloadEvents(quest);
    SettleLeftQuest(quest);
    return true;
  }

 protected:
  void OnFirstPhaseEnded() override {
    ResetSave(game_.Get());
    CWindowSwitcherBase::OnFirstPhaseEnded();
  }

 private:
  TSafePointer<CGame*> game_;
};
