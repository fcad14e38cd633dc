#pragma once
// A quest location in the started engine: the engine started as the program starts it,
// the top-level windows closed, the quest loaded and opened by the window manager;
// input records handed to the program's input hook, one engine frame each, and pixels
// read back from what was drawn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/engine_frame.h"
#include "engine/app/engine_main.h"
#include "engine/app/input_event.h"
#include "engine/settings/settings.h"
#include "game/quest/quest.h"
#include "tests/support/game/game_start_fixture.h"
#include "tests/support/game/screen_input.h"
#include "ui/window_manager.h"

class QuestInTheEngine : public GameStart {
 protected:
  // The engine as the program starts it, with no window open.
  void StartWithoutWindows() {
    Start(1920, 1080);  // windowed 1024×768: screen pixels are logical pixels
    const std::vector<TWindow*> opened = TopLevelWindows();
    for (TWindow* window : opened) CloseWindow(window);
  }
  // Loads the quest from the player's save or its file, not yet opened.
  void LoadQuest(const std::string& name) {
    quest_ = new CQuest;
    quest_->LoadQuest(name);
  }
  void OpenQuest(const std::string& name) {
    StartWithoutWindows();
    // Visited before: the view switches enter the location, and no welcome message
    // covers the scenes.
    GetSettingsStore()->SetUserString(name + "_visted", "1");
    LoadQuest(name);
  }
  static void Click(int32_t x, int32_t y) { screen_input::Click(x, y); }
  static void Send(int32_t type, int32_t x, int32_t y) { screen_input::Send(type, x, y); }
  static uint32_t PixelAt(int x, int y) { return screen_input::PixelAt(x, y); }
  static bool Near(uint32_t argb, uint32_t expected) { return screen_input::Near(argb, expected); }

  CQuest* quest_ = nullptr;
};
