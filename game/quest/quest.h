#pragma once
// The quest window of a location and the build mode of a restaurant, so far only with
// what the screen switches use of them beyond the scene host: the name of the view last
// asked for and the enter operation.

#include <string>

#include "game/world/quest_host.h"

class CQuest : public CQuestHost {
 public:
  KV_CLASS_TAG(CQuest, CQuestHost)

  // The window's name is the quest's name; its saved state lives under name + "_save".
  explicit CQuest(const std::string& name);

  // The quest file, then the location's character.
  bool LoadQuest() override {
    if (!CQuestHost::LoadQuest()) return false;
    CreateCharacter();
    return true;
  }

  // The location becomes the player's current one (first-visit hook, music, opener
  // events as they come).
  void EnterLocation() override { ++enterCount_; }
  // Shows the named view.
  void SwitchView(const std::string& view) override {
    requestedView_ = view;
    CQuestHost::SwitchView(view);
  }
  const std::string& GetRequestedView() const { return requestedView_; }
  int EnterCount() const { return enterCount_; }

 private:
  std::string requestedView_;
  int enterCount_ = 0;
};

class CBuild : public CQuest {
 public:
  KV_CLASS_TAG(CBuild, CQuest)
  using CQuest::CQuest;
};

// A switch into a quest ends by entering its location.
inline void ActivateSwitchTarget(CQuest* quest) { quest->EnterLocation(); }
