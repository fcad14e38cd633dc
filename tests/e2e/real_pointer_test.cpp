// Wild clicking through the window system: the real program on a private X server,
// with xdotool's presses and releases (the XTest extension) at a player's pace, not
// messages posted into the program's queue. On a cooking day's bare table and on a bare
// spot of the uncle's house, a burst of clicks must show the multi-click alert and block
// the mouse: the next press is dropped. (Presses a tutorial stage holds back do nothing
// at all; the tutorial's own tests hold that.)
//
// Skipped with a message where no X server or xdotool can run (scripts/test.sh installs
// both).

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/child_program.h"
#include "tests/e2e/x_server.h"
#include "tests/support/test_support.h"

namespace {

constexpr const char* kPressDropped = "is dropped: the mouse is blocked";
constexpr const char* kDialogTakesClicks = "\" takes clicks";
constexpr const char* kDialogClosed = "\" closed";
// A spot of the wall in the uncle's first room where no entity answers a click.
constexpr int kQuestBareX = 640, kQuestBareY = 102;

class RealPointer : public testing::Test {
 protected:
  void SetUp() override {
    xvfb_ = x_server::FindOnPath("Xvfb");
    xdotool_ = x_server::FindOnPath("xdotool");
    if (xvfb_.empty() || xdotool_.empty())
      GTEST_SKIP() << "no Xvfb or xdotool on this machine (scripts/test.sh installs the packages xvfb and xdotool)";
    server_ = std::make_unique<x_server::TXvfb>(xvfb_, "1024x768x24");
    if (server_->Display().empty()) GTEST_SKIP() << "Xvfb did not start here";
  }

  // The program on the private display with a test hook; the window's id once it is
  // mapped, or empty.
  std::string Start(const std::string& hook, const std::string& ready) {
    program_ = std::make_unique<TChildProgram>(
        KV_PROGRAM,
        std::vector<std::string>{"DISPLAY=" + server_->Display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                                 "KV_FORCE_FOREGROUND=1", "KV_REPORT_FIRST_FRAME=1", hook,
                                 "KV_DATA_DIR=" + data_.path().string(), "KV_DESKTOP_DIR=" + data_.path().string()},
        KV_TEST_SOURCE_DIR);
    if (!WaitForNext(ready, std::chrono::seconds(120))) return std::string();
    std::string window;
    x_server::Run({xdotool_, "search", "--sync", "--name", "Kestrivon"}, server_->Display(), &window);
    window = window.substr(0, window.find('\n'));
    // The screen drawn on the window, as a player sees it before clicking.
    if (!program_->WaitForOutput("frame 2 presented", std::chrono::seconds(60))) return std::string();
    return window;
  }

  // Waits for the fragment in what the program wrote after the last fragment found.
  bool WaitForNext(const std::string& fragment, std::chrono::milliseconds limit) {
    return program_->WaitForOutputAfter(fragment, limit, seen_);
  }
  // A dialog that opens next, once it answers clicks; a click on it; and its closing,
  // after which the screen beneath takes clicks again.
  bool ClickAwayTheNextDialog(const std::string& window, int x, int y) {
    return WaitForNext(kDialogTakesClicks, std::chrono::seconds(60)) && Clicks(window, x, y, 1, 0) &&
           WaitForNext(kDialogClosed, std::chrono::seconds(60));
  }

  // Presses and releases at one point of the window: `count` clicks `delayMs` apart.
  bool Clicks(const std::string& window, int x, int y, int count, int delayMs) {
    return x_server::Run({xdotool_, "mousemove", "--window", window, std::to_string(x), std::to_string(y), "click",
                          "--repeat", std::to_string(count), "--delay", std::to_string(delayMs), "1"},
                         server_->Display());
  }

  // A wild player's clicks, 50 ms between them, until the alert blocks the mouse and a
  // press is dropped; then one more click a moment later, a little to the side, is
  // dropped too. A screen takes one press a
  // frame: the presses that reach it before its next frame make one click. Where frames
  // take longer than the clicks' spacing (a sanitizer build on a busy machine), a fixed
  // burst can make fewer clicks than the four the alert needs, so the player clicks on
  // until the mouse is blocked.
  void ExpectTheBurstBlocksTheMouse(const std::string& window, int x, int y) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() < deadline) {
      ASSERT_TRUE(Clicks(window, x, y, 1, 0));
      shown = WaitForNext(kPressDropped, std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(shown) << program_->output();
    program_->KeepReading(std::chrono::milliseconds(200));
    // Its own spot, so that its line tells it from the burst's last presses.
    const int lastX = x + 5;
    ASSERT_TRUE(Clicks(window, lastX, y, 1, 0));
    const std::string dropped =
        "a press at (" + std::to_string(lastX) + ", " + std::to_string(y) + ") " + kPressDropped;
    EXPECT_TRUE(WaitForNext(dropped, std::chrono::seconds(20))) << program_->output();
  }

  std::string xvfb_, xdotool_;
  std::unique_ptr<x_server::TXvfb> server_;
  testing_support::TempDir data_;
  std::unique_ptr<TChildProgram> program_;
  size_t seen_ = 0;  // how far WaitForNext has read the program's output
};

TEST_F(RealPointer, ABurstOnTheBareTableBlocksTheMouse) {
  const std::string window = Start("KV_START_DAY=joe", "Day: \"joe\" opened");
  ASSERT_FALSE(window.empty()) << program_->output();
  // Above the counter, left of the cards: no ingredient, no card.
  ExpectTheBurstBlocksTheMouse(window, 400, 150);
}

TEST_F(RealPointer, ABurstOnABareSpotOfTheQuestBlocksTheMouse) {
  const std::string window = Start("KV_OPEN_LOCATION=uncle", "Location \"uncle\" opened");
  ASSERT_FALSE(window.empty()) << program_->output();
  // The uncle's welcome goes with a click, as a player would read it first.
  ASSERT_TRUE(ClickAwayTheNextDialog(window, 512, 700)) << program_->output();
  ExpectTheBurstBlocksTheMouse(window, kQuestBareX, kQuestBareY);
}

}  // namespace
