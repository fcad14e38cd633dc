// The demo location drawn whole, in a window and on a full screen: every scene of the
// quest "uncle", base rooms and close-ups, covers each window pixel of the logical screen
// with its own picture (drawn over a clear colour no picture uses, so an edge the picture
// misses shows it); and after Alt+Enter the very next frames the loop draws show the whole
// room at the new size, as a frame drawn once the switch has settled does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "engine/app/engine_main.h"
#include "engine/app/input_event.h"
#include "engine/app/window_layer.h"
#include "engine/render/render_device.h"
#include "engine/settings/settings.h"
#include "game/quest/quest.h"
#include "game/screens/dialogs/options.h"
#include "game/world/view.h"
#include "game/world/view_back.h"
#include "platform/render/gpu_device.h"
#include "platform/window/display_info.h"
#include "platform/window/main_window.h"
#include "platform/window/window_messages.h"
#include "tests/support/game/quest_engine_fixture.h"
#include "ui/cursors.h"
#include "ui/window_manager.h"

namespace {

constexpr uint32_t kProbeClear = 0xFFFF00FFu;  // pure magenta: no scene of the house has it

std::vector<uint32_t> ReadWindow(int* width, int* height) {
  GpuBackBufferSize(width, height);
  std::vector<uint32_t> pixels(static_cast<size_t>(*width) * *height);
  GpuReadPixels(0, 0, *width, *height, pixels.data());
  for (uint32_t& p : pixels) p |= 0xFF000000u;
  return pixels;
}

// The window pixels that the logical screen covers, through the letterbox.
TRect LogicalScreenInWindow() {
  const TPoint from = screen_input::WindowPoint(0, 0), to = screen_input::WindowPoint(1023, 767);
  return TRect(from.x, from.y, to.x + 1, to.y + 1);
}

class UncleDrawnWhole : public QuestInTheEngine {
 protected:
  void TearDown() override {
    if (started_) Stop();
  }
  // A windowed start offers the desktop's own mode for full screen too, so Alt+Enter
  // switches to that size.
  void BeforeMainWindow() override {
    TDisplayMode desktop;
    desktop.width = desktopWidth_;
    desktop.height = desktopHeight_;
    SetDisplayOverride(desktop, {desktop});
  }
  void OpenAt(int desktopWidth, int desktopHeight, bool fullScreen) {
    desktopWidth_ = desktopWidth;
    desktopHeight_ = desktopHeight;
    started_ = true;
    Start(desktopWidth, desktopHeight, fullScreen);
    if (HasFatalFailure()) return;
    for (TWindow* window : TopLevelWindows()) CloseWindow(window);
    GetSettingsStore()->SetUserString("uncle_visted", "1");
    LoadQuest("uncle");
    OpenWindow(quest_);
    RunEngineFrame();
  }
  void Stop() {
    started_ = false;
    GameStart::TearDown();
    quest_ = nullptr;
  }
  bool started_ = false;
  int desktopWidth_ = 0, desktopHeight_ = 0;
  // One scene drawn once more over the probe colour, read back whole.
  struct TDrawn {
    std::string scene;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  };
  static TDrawn DrawOverProbe(const std::string& scene) {
    GetRenderDevice()->Clear(kProbeClear);
    WindowLayerDraw();
    TDrawn drawn;
    drawn.scene = scene;
    drawn.pixels = ReadWindow(&drawn.width, &drawn.height);
    return drawn;
  }
  // Where the probe shows through inside the logical screen, in words.
  static std::vector<std::string> Uncovered(const TDrawn& drawn) {
    const TRect screen = LogicalScreenInWindow();
    int count = 0, firstX = -1, firstY = -1;
    for (int y = std::max(screen.top, 0); y < std::min(screen.bottom, drawn.height); ++y)
      for (int x = std::max(screen.left, 0); x < std::min(screen.right, drawn.width); ++x)
        if (drawn.At(x, y) == kProbeClear && count++ == 0) firstX = x, firstY = y;
    if (!count) return {};
    return {drawn.scene + ": " + std::to_string(count) + " window pixels of the screen (" +
            std::to_string(screen.left) + "," + std::to_string(screen.top) + ")-(" + std::to_string(screen.right) +
            "," + std::to_string(screen.bottom) + ") not drawn, the first at " + std::to_string(firstX) + "," +
            std::to_string(firstY)};
  }
  // Each window pixel along the four edges of the scaled logical screen shows the
  // scene's own edge: its colour lies within those of the logical pixels it is scaled
  // from (the two outermost columns or rows, a row or column either side), as the 1:1
  // window drew them. A colour from beyond the edge (the far side of the picture, the
  // clear colour) falls outside.
  static std::vector<std::string> ForeignEdges(const TDrawn& scaled, const TDrawn& plain) {
    const TLetterbox& box = GetRenderDevice()->Letterbox();
    const TRect screen = LogicalScreenInWindow();
    auto logical = [](int pixel, int offset, float scale, int size) {
      return std::clamp(static_cast<float>((pixel + 0.5f - offset) / scale), 0.0f, size - 0.001f);
    };
    auto within = [&](uint32_t colour, int x0, int x1, int y0, int y1) {
      for (int shift : {0, 8, 16}) {
        int low = 255, high = 0;
        for (int y = std::max(y0, 0); y <= std::min(y1, 767); ++y)
          for (int x = std::max(x0, 0); x <= std::min(x1, 1023); ++x) {
            const int c = static_cast<int>((plain.At(x, y) >> shift) & 0xFF);
            low = std::min(low, c), high = std::max(high, c);
          }
        const int c = static_cast<int>((colour >> shift) & 0xFF);
        if (c < low - 8 || c > high + 8) return false;
      }
      return true;
    };
    std::vector<std::string> faults;
    auto report = [&](const std::string& edge, int count, int at) {
      if (count)
        faults.push_back(scaled.scene + ": " + std::to_string(count) + " pixels of the " + edge +
                         " edge show what the scene has not there, the first at window " + std::to_string(at));
    };
    int count = 0, first = -1;
    for (int edge = 0; edge < 2; ++edge) {  // left, right
      const int x = edge == 0 ? screen.left : screen.right - 1;
      const int lx = edge == 0 ? 0 : 1022;
      count = 0, first = -1;
      for (int y = screen.top; y < screen.bottom; ++y) {
        const int ly = static_cast<int>(logical(y, box.offsetY, box.scaleY, 768));
        if (!within(scaled.At(x, y), lx, lx + 1, ly - 1, ly + 1) && count++ == 0) first = y;
      }
      report(edge == 0 ? "left" : "right", count, first);
    }
    for (int edge = 0; edge < 2; ++edge) {  // top, bottom
      const int y = edge == 0 ? screen.top : screen.bottom - 1;
      const int ly = edge == 0 ? 0 : 766;
      count = 0, first = -1;
      for (int x = screen.left; x < screen.right; ++x) {
        const int lx = static_cast<int>(logical(x, box.offsetX, box.scaleX, 1024));
        if (!within(scaled.At(x, y), lx - 1, lx + 1, ly, ly + 1) && count++ == 0) first = x;
      }
      report(edge == 0 ? "top" : "bottom", count, first);
    }
    return faults;
  }
  // Every scene of the quest, each drawn over the probe: the base rooms, then the
  // close-ups opened from the room.
  std::vector<TDrawn> EveryScene(const std::string& size) {
    std::vector<TDrawn> drawn;
    for (const char* room : {"room", "hall", "safe", "wires", "dark", "room"}) {
      if (quest_->GetCurrentView()->GetName() != room) {
        quest_->OpenView(room, "");
        RunFramesWhileSwitching();
        RunGameTime(400);
      }
      drawn.push_back(DrawOverProbe(size + " " + room));
    }
    for (const char* closeUp : {"mechanizm", "lock_vid", "create_chair"}) {
      quest_->OpenView(closeUp, "");
      CViewBack* frame = quest_->GetViewBack();
      RunFramesUntil([&] { return frame->IsAttached(); });
      RunGameTime(1000);
      drawn.push_back(DrawOverProbe(size + " the close-up " + closeUp));
      frame->Close();
      RunFramesUntil([&] { return !frame->IsAttached(); });
    }
    return drawn;
  }
};

TEST_F(UncleDrawnWhole, EverySceneCoversTheWholeScreenWithItsOwnPictureInAWindowAndOnFullScreens) {
  OpenAt(1920, 1080, false);
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<TDrawn> plain = EveryScene("1920x1080 window");
  for (const TDrawn& scene : plain)
    for (const std::string& fault : Uncovered(scene)) ADD_FAILURE() << fault;
  Stop();
  struct Case {
    int width, height;
  };
  const Case cases[] = {{1280, 1024}, {1920, 1080}};
  for (const Case& c : cases) {
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height) + " full screen";
    SCOPED_TRACE(size);
    OpenAt(c.width, c.height, true);
    if (HasFatalFailure()) return;
    const std::vector<TDrawn> scaled = EveryScene(size);
    ASSERT_EQ(scaled.size(), plain.size());
    for (size_t i = 0; i < scaled.size(); ++i) {
      for (const std::string& fault : Uncovered(scaled[i])) ADD_FAILURE() << fault;
      for (const std::string& fault : ForeignEdges(scaled[i], plain[i])) ADD_FAILURE() << fault;
    }
    Stop();
  }
}

TEST_F(UncleDrawnWhole, TheFramesRightAfterAltEnterShowTheWholeRoomAtTheNewSize) {
  OpenAt(1280, 1024, false);
  ASSERT_FALSE(GetSettingsStore()->IsFullscreen());
  RunGameTime(400);
  TInputEvent altEnter = screen_input::AltEnterRecord();
  HandleInputEvent(&altEnter);
  ASSERT_TRUE(GetSettingsStore()->IsFullscreen());

  // Points a little inside the room's corners and edges, where no thing of the room moves.
  const TPoint marks[] = {{6, 6}, {512, 6}, {1017, 6}, {6, 384}, {1017, 384}, {6, 640}, {1017, 640}, {1023, 300}};
  // The back buffer between two frames is what the next frame presents first, before it
  // draws: the first is what the switch left there, then each frame's own drawing.
  std::vector<std::vector<uint32_t>> firstFrames;
  for (int frame = 0; frame < 3; ++frame) {
    if (frame > 0) RunEngineFrame();
    int width = 0, height = 0;
    const std::vector<uint32_t> pixels = ReadWindow(&width, &height);
    ASSERT_EQ(width, 1280);
    ASSERT_EQ(height, 1024);
    std::vector<uint32_t> shown;
    for (const TPoint& mark : marks) {
      const TPoint at = screen_input::WindowPoint(mark.x, mark.y);
      shown.push_back(pixels[static_cast<size_t>(at.y) * width + at.x]);
    }
    firstFrames.push_back(shown);
  }
  RunGameTime(3000);
  int width = 0, height = 0;
  const std::vector<uint32_t> settled = ReadWindow(&width, &height);
  for (size_t frame = 0; frame < firstFrames.size(); ++frame)
    for (size_t i = 0; i < std::size(marks); ++i) {
      const TPoint at = screen_input::WindowPoint(marks[i].x, marks[i].y);
      const uint32_t want = settled[static_cast<size_t>(at.y) * width + at.x];
      EXPECT_TRUE(screen_input::Near(firstFrames[frame][i], want))
          << "frame " << frame + 1 << " presented after the switch, logical " << marks[i].x << "," << marks[i].y
          << " (window " << at.x << "," << at.y << "): " << std::hex << firstFrames[frame][i]
          << " where the settled frame has " << want;
    }
  // The settled frame is the whole room at the new size: nothing of the probe colour
  // inside the logical screen.
  for (const std::string& fault : Uncovered(DrawOverProbe("the room after the switch"))) ADD_FAILURE() << fault;
}

// Alt+Enter pressed several times in quick succession in the house, each press queued
// while the switch before it is still reloading the pictures, as the platform hands the
// keys over: after every key the loop takes, the stored mode, the options' box and the
// window agree, and what is saved on quit is the mode shown last.
TEST_F(UncleDrawnWhole, AltEnterPressedInQuickSuccessionKeepsTheStoredModeAndTheWindowInStep) {
  OpenAt(1280, 1024, false);
  COptions* options = OpenOptions();
  RunGameTime(400);
  TFramePacer pacer = MainWindowFramePacer();
  auto postAltEnter = [] {
    const TInputEvent key = screen_input::AltEnterRecord();
    const TLParam lParam = MakeLParam(key.x, key.y);
    PostWindowMessage(WM_SYSKEYDOWN, 13, lParam);
    PostWindowMessage(WM_SYSCHAR, 13, lParam);
  };
  bool shown = IsPlatformWindowFullscreen(GetMainWindow());
  int switches = 0;
  for (int press = 0; press < 3; ++press) postAltEnter();
  for (int step = 0; step < 40; ++step) {
    const TLoopStep taken = StepMessageLoop(pacer);
    const bool window = IsPlatformWindowFullscreen(GetMainWindow());
    if (window != shown) ++switches, shown = window;
    ASSERT_EQ(GetSettingsStore()->IsFullscreen(), window) << "after loop step " << step;
    // The box follows the stored mode at each frame.
    if (taken == TLoopStep::Frame) ASSERT_EQ(options->GetFullscreenBox()->IsChecked(), window) << "frame " << step;
    if (step == 20) postAltEnter();  // one more after the first three were taken
  }
  EXPECT_EQ(switches, 4);
  EXPECT_FALSE(shown);  // windowed, then four switches
  EXPECT_EQ(options->GetFullscreenBox()->IsChecked(), shown);
  int width = 0, height = 0;
  GpuBackBufferSize(&width, &height);
  EXPECT_EQ(width, shown ? 1280 : 1024);

  Stop();
  setenv("KV_DATA_DIR", data_.path().c_str(), 1);  // the stop forgot the game's folder
  TSettings saved;
  unsetenv("KV_DATA_DIR");
  EXPECT_EQ(saved.IsFullscreen(), shown);
}

// A pointer move and a click made while the switch reloads the pictures were aimed at
// the picture shown before it: they are dropped, not read through the new size; a move
// made after the switch is taken.
TEST_F(UncleDrawnWhole, PointerInputWaitingBehindAltEnterIsDroppedWithTheSwitch) {
  OpenAt(1280, 1024, true);
  RunGameTime(400);
  int x = 0, y = 0;
  GetCursorPosition(&x, &y);
  const TInputEvent key = screen_input::AltEnterRecord();
  PostWindowMessage(WM_SYSCHAR, 13, MakeLParam(key.x, key.y));
  PostWindowMessage(WM_MOUSEMOVE, 0, MakeLParam(900, 700));
  PostWindowMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(900, 700));
  TFramePacer pacer = MainWindowFramePacer();
  for (int step = 0; step < 5; ++step) StepMessageLoop(pacer);
  ASSERT_FALSE(IsPlatformWindowFullscreen(GetMainWindow()));
  int afterX = 0, afterY = 0;
  GetCursorPosition(&afterX, &afterY);
  EXPECT_EQ(afterX, x);
  EXPECT_EQ(afterY, y);

  PostWindowMessage(WM_MOUSEMOVE, 0, MakeLParam(300, 200));
  for (int step = 0; step < 3; ++step) StepMessageLoop(pacer);
  GetCursorPosition(&afterX, &afterY);
  EXPECT_EQ(afterX, 300);
  EXPECT_EQ(afterY, 200);
}

}  // namespace
