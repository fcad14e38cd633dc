#pragma once
// A quest that remembers the view it was last asked to show and counts its enterings,
// for the tests of the switches that end in a quest.

#include <string>

#include "game/quest/quest.h"

class CCountingQuest : public CQuest {
 public:
  using CQuest::CQuest;
  void EnterLocation() override {
    ++enterCount_;
    CQuest::EnterLocation();
  }
  void SwitchView(const std::string& view) override {
    requestedView_ = view;
    CQuest::SwitchView(view);
  }
  const std::string& GetRequestedView() const { return requestedView_; }
  int EnterCount() const { return enterCount_; }

 private:
  std::string requestedView_;
  int enterCount_ = 0;
};
