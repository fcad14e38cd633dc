// The real program, started headless as a child process, stopped by SIGTERM or SIGINT:
// it quits in order and exits 0 within two seconds of the signal (with an allowance for
// a sanitizer build), with the leak check at its exit on. On the logo, while the logo's
// frames load the menus' resources, on the open city map, and in the middle of loading
// the map, where the loader looks at the stop request between its steps.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "platform/runtime/sanitizer_build.h"
#include "tests/e2e/child_program.h"
#include "tests/support/test_support.h"

namespace {

// The quit's bound. A sanitizer build frees memory far more slowly (each large block's
// release unmaps its shadow as well, and the leak check at the exit stops and scans
// every thread): on a loaded machine that alone takes seconds, so that build gets
// the bound's allowance below; bench/quit_time.cpp measures both builds.
#if defined(KV_ADDRESS_SANITIZER)
constexpr auto kQuitBound = std::chrono::seconds(2 + 4);
#else
constexpr auto kQuitBound = std::chrono::seconds(2);
#endif

std::vector<std::string> Environment(const testing_support::TempDir& data, const std::string& hook) {
  std::vector<std::string> environment = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                          "KV_DATA_DIR=" + data.path().string(),
                                          "KV_DESKTOP_DIR=" + data.path().string()};
  if (!hook.empty()) environment.push_back(hook);
  return environment;
}

void ExpectQuitInOrder(TChildProgram& program, int signal) {
  const std::string name = signal == SIGTERM ? "SIGTERM" : "SIGINT";
  ASSERT_EQ(kill(program.pid(), signal), 0);
  const std::optional<int> status = program.WaitForExit(kQuitBound);
  ASSERT_TRUE(status.has_value()) << "still running " << kQuitBound.count() << " s after " << name << "\n"
                                  << program.output();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status << "\n"
                                                                << program.output();
  EXPECT_NE(program.output().find("Stopping on " + name), std::string::npos) << program.output();
}

}  // namespace

TEST(StopSignal, TheProgramQuitsInOrder) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    testing_support::TempDir data;
    TChildProgram program(KV_PROGRAM, Environment(data, ""), KV_TEST_SOURCE_DIR);
    ASSERT_GT(program.pid(), 0);
    ASSERT_TRUE(program.WaitForOutput("Frames: at most one every", std::chrono::seconds(90))) << program.output();
    // Frames for a while first: a driver that queued their work would keep the
    // program busy long after the signal.
    program.KeepReading(std::chrono::seconds(2));
    ExpectQuitInOrder(program, signal);
  }
}

// The signal comes right after the first frame, while the logo's frames load the
// menus' resources slice by slice: the loading stops and the program quits in order.
TEST(StopSignal, TheProgramQuitsWhileTheMenusResourcesLoad) {
  testing_support::TempDir data;
  TChildProgram program(KV_PROGRAM, Environment(data, "KV_REPORT_FIRST_FRAME=1"), KV_TEST_SOURCE_DIR);
  ASSERT_GT(program.pid(), 0);
  ASSERT_TRUE(program.WaitForOutput("first frame presented", std::chrono::seconds(90))) << program.output();
  ExpectQuitInOrder(program, SIGTERM);
  EXPECT_EQ(program.output().find("Screen: main menu"), std::string::npos) << program.output();
}

TEST(StopSignal, TheProgramQuitsFromTheOpenMap) {
  testing_support::TempDir data;
  TChildProgram program(KV_PROGRAM, Environment(data, "KV_OPEN_MAP=brooklin"), KV_TEST_SOURCE_DIR);
  ASSERT_GT(program.pid(), 0);
  ASSERT_TRUE(program.WaitForOutput("Map \"brooklin\" opened", std::chrono::seconds(120))) << program.output();
  program.KeepReading(std::chrono::seconds(1));
  ExpectQuitInOrder(program, SIGTERM);
}

// The signal comes while the map is being built, before the first frame: the loading
// stops at its next step instead of running to its end.
TEST(StopSignal, TheProgramQuitsDuringTheMapsLoad) {
  testing_support::TempDir data;
  TChildProgram program(KV_PROGRAM, Environment(data, "KV_OPEN_MAP=brooklin"), KV_TEST_SOURCE_DIR);
  ASSERT_GT(program.pid(), 0);
  ASSERT_TRUE(program.WaitForOutput("Map \"brooklin\" loading", std::chrono::seconds(120))) << program.output();
  ExpectQuitInOrder(program, SIGTERM);
  EXPECT_EQ(program.output().find("Map \"brooklin\" opened"), std::string::npos) << program.output();
}

// The signal at any moment of the start-up load (the services, the window, the graphics
// device, the menu's resources, the first frames): the load stops at its next step and
// the program quits in order within the bound.
TEST(StopSignal, TheProgramQuitsAtAnyMomentOfTheStartUpLoad) {
  for (int delayMs : {0, 150, 400, 800, 1500}) {
    SCOPED_TRACE(delayMs);
    testing_support::TempDir data;
    TChildProgram program(KV_PROGRAM, Environment(data, ""), KV_TEST_SOURCE_DIR);
    ASSERT_GT(program.pid(), 0);
    ASSERT_TRUE(program.WaitForOutput("Start-up: loading", std::chrono::seconds(90))) << program.output();
    program.KeepReading(std::chrono::milliseconds(delayMs));
    ExpectQuitInOrder(program, SIGTERM);
  }
}
