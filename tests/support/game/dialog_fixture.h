#pragma once
// The engine started as the game starts it, with helpers to run frames and to feed the
// window manager input as the player would (logical screen points).

#include <string>
#include <vector>

#include "engine/sprite/sprite.h"

#include "engine/app/input_event.h"
#include "engine/app/window_layer.h"
#include "tests/support/game/game_start_fixture.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

// A still start screen: the first logo picture, which does not move on to the menu.
class StillStartScreen : public TWindow {
 public:
  StillStartScreen() {
    SetName("start");
    picture_.SetTextureByName("logo/1");
    picture_.SetCentre(0, 0);
    picture_.UpdateTransform();
  }
  void Draw() override { picture_.Draw(); }

 private:
  TSprite picture_;
};

class DialogTest : public GameStart {
 protected:
  // The screens of the start-up give way to a still one, so that however many frames a
  // test runs, no menu or film comes up under its dialogs.
  void SetUp() override {
    Start(1920, 1080);
    const std::vector<TWindow*> opened = TopLevelWindows();
    for (TWindow* window : opened) CloseWindow(window);
    OpenWindow(new StillStartScreen);
  }

  // Frames of the given length in seconds.
  static void RunFrames(int count, float dt = 0.05f) {
    for (int i = 0; i < count; ++i) WindowLayerUpdate(dt);
  }
  // Enough frames for a fader's "show" to end, so the dialog is live.
  static void Settle() { RunFrames(10); }

  static void Send(int32_t type, int32_t x = 0, int32_t y = 0, int32_t code = 0) {
    TInputEvent event;
    event.type = type;
    event.x = x;
    event.y = y;
    event.code = code;
    if (TWindowManager* manager = GetWindowManager()) DispatchInput(event, manager);
  }
  static void Click(int32_t x, int32_t y) {
    Send(TInputEvent::MouseMove, x, y);
    Send(TInputEvent::LeftDown, x, y);
    Send(TInputEvent::LeftUp, x, y);
  }
  static void Key(int32_t code) { Send(TInputEvent::Key, 1, 0, code); }
  static void Char(int32_t code) { Send(TInputEvent::Character, 1, 0, code); }

  // Count of listed faders.
  static int FaderCount() {
    int count = 0;
    for (TWindow* window : TopLevelWindows()) count += CastByTag<TWindowFader>(window) ? 1 : 0;
    return count;
  }
};
