/*
 * Drives the engine's window procedure, frame step, quit helpers and window start-up, and checks
 * what reaches the game. The input and frame tests install recording hooks that write into one
 * global recorder, send a message or run a frame, then read the recorder back. Overrides for the
 * foreground state, the clock and the display replace the real desktop, so the results depend on
 * values the tests choose. These overrides and hooks are process-wide, so a test has to install
 * what it needs before acting. The start-up tests run the whole engine from initialisation to
 * shutdown for each case.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/app/application.h"
#include "engine/app/engine_frame.h"
#include "engine/app/engine_main.h"
#include "engine/app/game_hooks.h"
#include "engine/app/input_event.h"
#include "engine/app/quit.h"
#include "engine/app/window_layer.h"
#include "engine/app/window_proc.h"
#include "engine/assets/asset_manager.h"
#include "engine/render/render_device.h"
#include "engine/settings/settings.h"
#include "platform/render/gpu_device.h"
#include "platform/runtime/clock.h"
#include "platform/window/display_info.h"
#include "platform/window/main_window.h"
#include "tests/support/test_support.h"

namespace {

// What the engine asked of the window layer and the game.
struct TRecorder {
  std::vector<TInputEvent> records;
  // The step passed to each update, in seconds.
  std::vector<float> updates;
  int draws = 0;
  // Answers the layer's isRunning; while it is false, WndProc makes no records.
  bool running = true;
};
TRecorder g_rec;

// Replaces the recorder as a whole, so counts and a false running flag left by an earlier test are
// gone. The lambdas capture nothing and reach the recorder through the global, which is why it
// lives at namespace scope.
void InstallRecorders() {
  g_rec = TRecorder();
  TWindowLayer layer;
  layer.isRunning = [] { return g_rec.running; };
  layer.update = [](float dt) { g_rec.updates.push_back(dt); };
  layer.draw = [] { ++g_rec.draws; };
  InstallWindowLayer(layer);
  TGameHooks hooks;
  hooks.handleInputEvent = [](TInputEvent* event) { g_rec.records.push_back(*event); };
  InstallGameHooks(hooks);
}

// The time in milliseconds that the clock override returns; frame tests advance it by hand.
uint32_t g_now = 0;

}  // namespace

TEST(WindowProc, MessagesBecomeInputRecords) {
  InstallRecorders();
  // WM_CLOSE gives the asking record only while the window is in front, so the last case depends
  // on this.
  SetForegroundOverride(1);
  struct Case {
    const char* name;
    uint32_t message;
    TWParam wParam;
    TLParam lParam;
    bool makesRecord;
    TInputEvent expected;  // type, x, y, code, flags
  };
  // The low word of lParam is expected in x and the high word in y. For keys, the high word
  // carries the state bits: 0x402A is 0x002A plus 0x4000, key already down, so flag 1 is absent;
  // 0x011D has 0x0100, extended key, giving flag 4; 0x201C has 0x2000, Alt held, giving flag 2.
  // Enter's first press has flags 0, so flag 1 does not simply mean a first press.
  const Case cases[] = {
      {"left shift, first press", WM_KEYDOWN, VK_SHIFT, MakeLParam(1, 0x002A), true, {6, 1, 0x002A, VK_SHIFT, 1}},
      {"left shift, auto-repeat", WM_KEYDOWN, VK_SHIFT, MakeLParam(1, 0x402A), true, {6, 1, 0x402A, VK_SHIFT, 0}},
      {"right ctrl", WM_KEYDOWN, VK_CONTROL, MakeLParam(1, 0x011D), true, {6, 1, 0x011D, VK_CONTROL, 4}},
      {"alt+enter, system key", WM_SYSKEYDOWN, VK_RETURN, MakeLParam(1, 0x201C), false, {}},
      {"alt+enter, system character", WM_SYSCHAR, 13, MakeLParam(1, 0x201C), true, {6, 1, 0x201C, 13, 2}},
      {"enter", WM_KEYDOWN, VK_RETURN, MakeLParam(1, 0x001C), true, {6, 1, 0x001C, VK_RETURN, 0}},
      {"character keeps its low byte", WM_CHAR, 0x1E9, MakeLParam(1, 0x0012), true, {5, 1, 0x0012, 0xE9, 0}},
      {"mouse move", WM_MOUSEMOVE, 0, MakeLParam(1000, 700), true, {2, 1000, 700, 0, 0}},
      {"left down", WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(5, 6), true, {0, 5, 6, 0, 0}},
      {"left up", WM_LBUTTONUP, 0, MakeLParam(5, 6), true, {1, 5, 6, 0, 0}},
      {"right down", WM_RBUTTONDOWN, MK_RBUTTON, MakeLParam(7, 8), true, {3, 7, 8, 0, 0}},
      {"right up makes no record", WM_RBUTTONUP, 0, MakeLParam(7, 8), false, {}},
      {"key release makes no record", WM_KEYUP, VK_SHIFT, MakeLParam(1, 0xC02A), false, {}},
      {"close while in front asks the game", WM_CLOSE, 0, 0, true, {7, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_rec.records.clear();
    WndProc(nullptr, c.message, c.wParam, c.lParam);
    if (!c.makesRecord) {
      EXPECT_TRUE(g_rec.records.empty());
      continue;
    }
    // Stops the test here when the count is wrong, because the next line indexes the first record.
    ASSERT_EQ(g_rec.records.size(), 1u);
    const TInputEvent& r = g_rec.records[0];
    EXPECT_EQ(r.type, c.expected.type);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.code, c.expected.code);
    EXPECT_EQ(r.flags, c.expected.flags);
  }

  // Without a window manager every message goes to the default procedure.
  g_rec.running = false;
  g_rec.records.clear();
  // The same message made a record in the table above, so an empty list here comes from the
  // running flag alone.
  WndProc(nullptr, WM_LBUTTONDOWN, 0, 0);
  EXPECT_TRUE(g_rec.records.empty());
}

// A close from behind the other windows, and the test hook's close even in front, quit
// without asking.
TEST(WindowProc, CloseFromBehindAndTheQuitHookQuitAtOnce) {
  InstallRecorders();
  const struct {
    uint32_t message;
    int foreground;
  } cases[] = {{WM_APP_QUIT_NOW, 1}, {WM_CLOSE, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    g_rec.records.clear();
    SetForegroundOverride(c.foreground);
    // Drops the WM_QUIT posted by the previous case, which would otherwise satisfy the check
    // below.
    ClearWindowMessages();
    WndProc(nullptr, c.message, 0, 0);
    // The game still receives a record, but it announces the shutdown; WM_QUIT is in the queue by
    // the time WndProc returns.
    ASSERT_EQ(g_rec.records.size(), 1u);
    EXPECT_EQ(g_rec.records[0].type, TInputEvent::Shutdown);
    TMessage message;
    ASSERT_TRUE(PeekWindowMessage(&message));
    EXPECT_EQ(message.message, WM_QUIT);
  }
}

TEST(EngineFrame, CapsTheStepAndFreezesInTheBackground) {
  InstallRecorders();
  g_now = 1000;
  // Must come before the device is constructed, since the device takes its previousTime from the
  // clock.
  SetClockOverride([] { return g_now; });
  CreateAssetManager();
  TRenderDevice device;  // no GPU device: present and clear do nothing
  ASSERT_EQ(device.previousTime, 1000u);
  SetForegroundOverride(1);

  // The 250 ms step is capped to 0.1 s and the other 150 ms are dropped: the next step is 0.016,
  // not 0.166.
  g_now += 250;  // a stall
  EngineFrame(&device);
  g_now += 16;
  EngineFrame(&device);
  ASSERT_EQ(g_rec.updates.size(), 2u);
  EXPECT_FLOAT_EQ(g_rec.updates[0], 0.1f);
  EXPECT_FLOAT_EQ(g_rec.updates[1], 0.016f);
  EXPECT_EQ(g_rec.draws, 2);

  SetForegroundOverride(0);
  for (int i = 0; i < 3; ++i) {
    g_now += 16;
    EngineFrame(&device);
    EXPECT_TRUE(GetAssetManager()->IsAudioPaused());
  }
  EXPECT_EQ(g_rec.updates.size(), 2u);
  EXPECT_EQ(g_rec.draws, 2);

  // Back in front: audio resumes, and the background time was consumed frame by frame.
  SetForegroundOverride(1);
  // Three background frames of 16 ms came before this. Had they not moved previousTime, the step
  // would be 48 + 20 = 68 ms instead of 20.
  g_now += 20;
  EngineFrame(&device);
  EXPECT_FALSE(GetAssetManager()->IsAudioPaused());
  ASSERT_EQ(g_rec.updates.size(), 3u);
  EXPECT_FLOAT_EQ(g_rec.updates[2], 0.02f);

  // The clock may wrap around.
  device.previousTime = 0xFFFFFFF0u;
  // Unsigned subtraction gives 0x10 - 0xFFFFFFF0 = 0x20, which is 32 ms.
  g_now = 0x10;
  EngineFrame(&device);
  EXPECT_FLOAT_EQ(g_rec.updates.back(), 0.032f);

  ShutdownAssetManager();
  SetClockOverride({});
}

TEST(EngineFrame, LostDeviceSkipsDrawingUntilReset) {
  InstallRecorders();
  SetForegroundOverride(1);
  TRenderDevice* device = new TRenderDevice();
  SetRenderDevice(device);
  ASSERT_TRUE(CreateDevice(device));
  RunEngineFrame();
  EXPECT_EQ(g_rec.draws, 1);
  GpuSimulateDeviceLost();
  RunEngineFrame();  // present reports the loss; the device is reset, nothing drawn
  EXPECT_EQ(g_rec.draws, 1);
  RunEngineFrame();
  EXPECT_EQ(g_rec.draws, 2);
  // Three frames ran and two drew. This test leaves the clock alone, so it checks the number of
  // updates and not their lengths.
  EXPECT_EQ(g_rec.updates.size(), 3u);  // updates go on while the device is lost
  device->Destroy();
}

TEST(Quit, PlayUrlHost) {
  struct Case {
    const char* text;
    const char* host;
  };
  const Case cases[] = {
      {"http://www.example.com/games/more.html", "www.example.com"},
      {"http://www.example.com", "www.example.com"},
      {"http://www.example.com\r\n", "www.example.com"},
      {"see http://a.example/b http://c.example/", "a.example"},
      {"https://www.example.com/", ""},
      {"www.example.com", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ExtractPlayUrlHost(c.text), c.host) << c.text;
  // The file is read as text: a NUL byte ends it, and nothing after it is read.
  EXPECT_EQ(ExtractPlayUrlHost(std::string("http://ab\0cd.example/", 21)), "ab");
  // The explicit length, 4 + 1 + 17 = 22, keeps the part after the NUL in the string; built from
  // the literal alone, it would stop at "junk".
  EXPECT_EQ(ExtractPlayUrlHost(std::string("junk\0http://a.example/", 22)), "");

  // The needle occurs twice, as folder and as file name, and one of them must remain.
  std::wstring path = L"C:\\Games\\Kestrivon2.exe\\Kestrivon2.exe";
  ReplaceFirst(path, L"\\Kestrivon2.exe", L"");
  EXPECT_EQ(path, L"C:\\Games\\Kestrivon2.exe");
  ReplaceFirst(path, L"missing", L"x");
  EXPECT_EQ(path, L"C:\\Games\\Kestrivon2.exe");
  ReplaceFirst(path, L"", L"x");  // an empty needle occurs at the start
  EXPECT_EQ(path, L"xC:\\Games\\Kestrivon2.exe");
}

// Start-up with a fixed display: the window is full screen when the stored setting
// says so, or when the desktop is not larger than the framed window.
TEST(MainWindow, StartsFullScreenWhenTheSettingOrTheDesktopSaysSo) {
  testing_support::TempDir data;
  setenv("KV_DATA_DIR", data.path().c_str(), 1);
  struct Case {
    const char* name;
    int desktopWidth, desktopHeight;
    int stored;  // -1: no stored value
    bool fullscreen;
  };
  // A stored 0 gives a window only if the desktop has room: 1030 by 797 forces full screen, 1031
  // by 798 does not.
  const Case cases[] = {
      {"large desktop, stored windowed", 1920, 1080, 0, false},
      {"large desktop, nothing stored", 1920, 1080, -1, true},
      {"large desktop, stored full screen", 1920, 1080, 1, true},
      {"desktop exactly the framed size", 1030, 797, 0, true},
      {"desktop one pixel larger each way", 1031, 798, 0, false},
      {"small desktop, stored windowed", 1024, 600, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDisplayMode desktop;
    desktop.width = c.desktopWidth;
    desktop.height = c.desktopHeight;
    TDisplayMode wide, square;
    wide.width = square.width = 1024;
    wide.height = 600;
    square.height = 768;
    SetDisplayOverride(desktop, {wide, square});
    // An empty layer replaces the recorders of earlier tests.
    InstallWindowLayer(TWindowLayer());
    InitEngine();
    // Written after InitEngine and before CreateMainWindow, which decides the mode from it.
    if (c.stored >= 0) GetSettingsStore()->SetInt("fullscreen", c.stored, "default");
    ASSERT_TRUE(CreateMainWindow(GetApplication()));
    EXPECT_EQ(IsPlatformWindowFullscreen(GetMainWindow()), c.fullscreen);
    // The store must agree with the outcome, so a stored 0 reads as full screen after a small
    // desktop forced it.
    EXPECT_EQ(GetSettingsStore()->IsFullscreen(), c.fullscreen);
    // The letterbox follows the mode the window really got.
    const float modeHeight = static_cast<float>(GetRenderDevice()->ChosenMode().height);
    // A full-screen mode 600 high gives 600 / 768 = 0.78125; a framed window is not scaled.
    EXPECT_FLOAT_EQ(GetRenderDevice()->Letterbox().scaleY, c.fullscreen ? modeHeight / 768.0f : 1.0f);
    ShutdownEngine();
    DestroyMainWindow();
    ClearDisplayOverride();
  }
  unsetenv("KV_DATA_DIR");
}

// A framed window shows as soon as it is placed, before the device and the menus'
// resources are made; a full-screen one only once everything is ready.
TEST(MainWindow, FramedWindowShowsBeforeTheDeviceFullScreenOnlyAtTheEnd) {
  testing_support::TempDir data;
  setenv("KV_DATA_DIR", data.path().c_str(), 1);
  // Static, so that the hook below can write it without a capture.
  static int shownAtPreload;
  TGameHooks hooks;
  hooks.preloadMenuResources = [] { shownAtPreload = IsPlatformWindowShown(GetMainWindow()) ? 1 : 0; };
  for (int stored : {0, 1}) {
    SCOPED_TRACE(stored ? "full screen" : "windowed");
    TDisplayMode desktop;
    desktop.width = 1920;
    desktop.height = 1080;
    // The desktop is large and offers one mode, so the stored setting alone decides between the
    // two passes.
    SetDisplayOverride(desktop, {desktop});
    InstallWindowLayer(TWindowLayer());
    InitEngine();
    InstallGameHooks(hooks);
    GetSettingsStore()->SetInt("fullscreen", stored, "default");
    // Neither expected value is -1, so a preload hook that never ran fails the check.
    shownAtPreload = -1;
    ASSERT_TRUE(CreateMainWindow(GetApplication()));
    EXPECT_EQ(shownAtPreload, stored ? 0 : 1);
    EXPECT_TRUE(IsPlatformWindowShown(GetMainWindow()));
    ShutdownEngine();
    DestroyMainWindow();
    ClearDisplayOverride();
  }
  // Puts default hooks back, so later tests do not call the preload lambda.
  InstallGameHooks(TGameHooks());
  unsetenv("KV_DATA_DIR");
}
