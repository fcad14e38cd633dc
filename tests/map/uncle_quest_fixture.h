#pragma once
// The demo quest "uncle" in the started engine: opened by the window manager, input
// records handed to the program's input hook as the platform delivers them, and the
// screen's pixels read back.

#include <gtest/gtest.h>

#include "engine/app/engine_frame.h"
#include "engine/app/engine_main.h"
#include "engine/render/render_device.h"
#include "engine/settings/settings.h"
#include "game/quest/quest.h"
#include "tests/map/game_start_fixture.h"
#include "tests/map/screen_input.h"
#include "tests/world/fake_panels.h"

namespace uncle_test {

using screen_input::Near;
using screen_input::PixelAt;
using screen_input::Send;

class UncleInTheEngine : public GameStart {
 protected:
  void SetUp() override {
    Start(1920, 1080);  // windowed 1024×768: screen pixels are logical pixels
    const std::vector<TWindow*> opened = TopLevelWindows();
    for (TWindow* window : opened) CloseWindow(window);
    // Visited before: the view switches enter the location, and no welcome message
    // covers the scenes.
    GetSettingsStore()->SetUserString("uncle_visted", "1");
    quest_ = new CQuest("uncle");
    ASSERT_TRUE(quest_->LoadQuest());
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

  CQuest* quest_ = nullptr;
  world_test::FakeCollectPanel panel_;
};

}  // namespace uncle_test
