#pragma once
// The demo quest "uncle" in the started engine, with a stand-in quest panel that holds
// and takes the cup: opened by the window manager, input records handed to the
// program's input hook as the platform delivers them, and the screen's pixels read back.

#include <gtest/gtest.h>

#include <string>

#include "tests/map/quest_engine_fixture.h"
#include "tests/world/fake_panels.h"

namespace uncle_test {

class UncleInTheEngine : public QuestInTheEngine {
 public:
  using QuestInTheEngine::Near;

 protected:
  void SetUp() override {
    OpenQuest("uncle");
    // The scene walk-throughs click the room's bottom edge, where the quest panel lies:
    // they keep a stand-in list and no panel strip.
    quest_->SetPanel(nullptr);
    quest_->SetQuestPanel(nullptr, &panel_);
    panel_.holds = panel_.takes = {"cup"};
    OpenWindow(quest_);
    RunEngineFrame();
  }
  void TearDown() override {
    quest_->SetQuestPanel(nullptr, nullptr);
    for (CEntity* kept : panel_.kept) delete kept;  // the panel's places hold them
    panel_.kept.clear();
    GameStart::TearDown();
  }
  CEntity* Entity(const std::string& id) { return CastByTag<CEntity>(quest_->FindEntity(id)); }

  world_test::FakeCollectPanel panel_;
};

using screen_input::Near;
using screen_input::PixelAt;
using screen_input::Send;

}  // namespace uncle_test
