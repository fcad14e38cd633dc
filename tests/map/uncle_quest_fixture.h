#pragma once
// The demo quest "uncle" in the started engine: opened by the window manager, input
// records handed to the program's input hook as the platform delivers them, and the
// screen's pixels read back.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/engine_frame.h"
#include "engine/app/input_event.h"
#include "engine/render/render_device.h"
#include "game/map/start_up.h"
#include "game/quest/quest.h"
#include "platform/render/gpu_device.h"
#include "tests/map/game_start_fixture.h"
#include "tests/world/fake_panels.h"

namespace uncle_test {

inline bool Near(uint32_t argb, uint32_t expected) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((argb >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > 16)
      return false;
  return true;
}

class UncleInTheEngine : public GameStart {
 protected:
  void SetUp() override {
    Start(1920, 1080);  // windowed 1024×768: screen pixels are logical pixels
    const std::vector<TWindow*> opened = TopLevelWindows();
    for (TWindow* window : opened) CloseWindow(window);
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
  void Send(int32_t type, int32_t x, int32_t y) {
    TInputEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    HandleInputEvent(&event);
    RunEngineFrame();
  }
  static uint32_t PixelAt(int x, int y) {
    uint32_t pixel = 0;
    GpuReadPixels(x, y, 1, 1, &pixel);
    return pixel | 0xFF000000u;
  }
  CEntity* Entity(const std::string& id) { return CastByTag<CEntity>(quest_->FindEntity(id)); }

  CQuest* quest_ = nullptr;
  world_test::FakeCollectPanel panel_;
};

}  // namespace uncle_test
