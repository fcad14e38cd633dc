#pragma once
// A quest location in the started engine: the engine started as the program starts it,
// the top-level windows closed, the quest loaded and opened by the window manager;
// input records handed to the program's input hook, one engine frame each, and pixels
// read back from what was drawn.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/engine_frame.h"
#include "engine/app/input_event.h"
#include "game/map/start_up.h"
#include "game/quest/quest.h"
#include "platform/render/gpu_device.h"
#include "tests/map/game_start_fixture.h"
#include "ui/window_manager.h"

class QuestInTheEngine : public GameStart {
 protected:
  void OpenQuest(const std::string& name) {
    Start(1920, 1080);  // windowed 1024×768: screen pixels are logical pixels
    const std::vector<TWindow*> opened = TopLevelWindows();
    for (TWindow* window : opened) CloseWindow(window);
    quest_ = new CQuest(name);
    ASSERT_TRUE(quest_->LoadQuest());
  }
  void Send(int32_t type, int32_t x, int32_t y) {
    TInputEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    HandleInputEvent(&event);
    RunEngineFrame();
  }
  // The move to (x, y), the press and the release.
  void Click(int32_t x, int32_t y) {
    Send(TInputEvent::MouseMove, x, y);
    Send(TInputEvent::LeftDown, x, y);
    Send(TInputEvent::LeftUp, x, y);
  }
  static uint32_t PixelAt(int x, int y) {
    uint32_t pixel = 0;
    GpuReadPixels(x, y, 1, 1, &pixel);
    return pixel | 0xFF000000u;
  }
  // Each colour channel within 16.
  static bool Near(uint32_t argb, uint32_t expected) {
    for (int shift : {0, 8, 16})
      if (std::abs(static_cast<int>((argb >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > 16)
        return false;
    return true;
  }

  CQuest* quest_ = nullptr;
};
