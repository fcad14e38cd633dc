/*
 * Checks how the program decides that it runs without a display, and what follows from that.
 * Driver names and the SDL_VIDEODRIVER list are matched first, then the decision is made from
 * environment variables alone, then video is really started with no display set. The last test
 * shows a crash message in such a run. ScopedEnv sets the variables for one scope, so the cases do
 * not affect each other.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/crash/crash_message.h"
#include "platform/window/display_presence.h"
#include "platform/window/main_window.h"
#include "tests/support/test_support.h"

using testing_support::LogCapture;
using testing_support::ScopedEnv;

TEST(DisplayPresence, NamesOfDriversAndRequests) {
  EXPECT_TRUE(IsHeadlessVideoDriver("offscreen"));
  EXPECT_TRUE(IsHeadlessVideoDriver("dummy"));
  EXPECT_FALSE(IsHeadlessVideoDriver("x11"));
  EXPECT_FALSE(IsHeadlessVideoDriver(nullptr));

  // The request is a comma-separated list compared by whole names, ignoring case and empty
  // entries: ",offscreen," asks for offscreen, "offscreen2" does not.
  struct Case {
    const char* driver;
    const char* requested;
    bool asked;
  } cases[] = {
      {"offscreen", nullptr, false},      {"offscreen", "", false},          {"offscreen", "offscreen", true},
      {"offscreen", "OFFSCREEN", true},   {"offscreen", "x11,offscreen", true}, {"offscreen", ",offscreen,", true},
      {"offscreen", "offscreen2", false}, {"offscreen", "x11", false},       {"x11", "wayland,x11", true},
      {nullptr, "offscreen", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VideoDriverRequested(c.driver, c.requested), c.asked)
        << (c.driver ? c.driver : "null") << " in " << (c.requested ? c.requested : "null");
  }
}

TEST(DisplayPresence, BeforeVideoStartsTheEnvironmentDecides) {
  // Holds only while video is down, so an earlier test that left it running would spoil the table.
  ASSERT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
  struct Case {
    const char* display;
    const char* wayland;
    const char* driver;
    bool withoutDisplay;
  } cases[] = {
      {nullptr, nullptr, nullptr, true},         {nullptr, nullptr, "x11", true},
      {":0", nullptr, nullptr, false},           {":0", nullptr, "offscreen", true},
      {":0", nullptr, "dummy", true},            {":0", nullptr, "offscreen,x11", false},
      {nullptr, "wayland-0", "wayland", false},  {"", "", nullptr, true},
  };
  for (const Case& c : cases) {
    ScopedEnv display("DISPLAY", c.display);
    ScopedEnv wayland("WAYLAND_DISPLAY", c.wayland);
    ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
    EXPECT_EQ(RunsWithoutDisplay(), c.withoutDisplay)
        << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-") << " "
        << (c.driver ? c.driver : "-");
  }
}

// SDL falls back to drawing offscreen when it finds no display; a run that did not ask
// for that is refused with a message, one that asked goes on.
TEST(DisplayPresence, AFallBackToOffscreenIsRefusedUnlessAskedFor) {
  ScopedEnv display("DISPLAY", nullptr);
  ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  {
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    LogCapture log;
    // Some machines offer SDL a display without either variable. The fallback cannot be provoked
    // there, so the test is skipped, but only after checking that the chosen driver is not a
    // headless one.
    if (InitPlatformVideo()) {
      // Copied into a string because the name is still needed after video is shut down.
      const std::string chosen = SDL_GetCurrentVideoDriver();
      ShutdownPlatformVideo();
      ASSERT_FALSE(IsHeadlessVideoDriver(chosen.c_str()));
      GTEST_SKIP() << "this machine has a display SDL can use without DISPLAY (" << chosen << ")";
    }
    EXPECT_TRUE(log.Contains("No display was found"));
    EXPECT_TRUE(log.Contains("SDL_VIDEODRIVER=offscreen"));
    // A refused start must also leave SDL's video closed again.
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
  }
  ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  ASSERT_TRUE(InitPlatformVideo());
  EXPECT_TRUE(RunsWithoutDisplay());
  ShutdownPlatformVideo();
}

TEST(CrashMessage, WithoutADisplayTheTextGoesToStandardErrorAndNothingWaits) {
  ScopedEnv display("DISPLAY", ":0");  // even where one seems to be
  ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  // Standard error is captured because the text is expected there instead of in a message box,
  // which would wait for a click.
  testing::internal::CaptureStderr();
  ShowCrashMessage("ERROR", "Please send dump.log");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: Please send dump.log\n");
}
