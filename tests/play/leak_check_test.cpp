// The leak checker in a process that drew through the GL driver: a child process starts
// the engine, runs frames, leaks one block of its own, shuts everything down and exits.
// Its report names that block and nothing else, so the driver's blocks stay out of the
// way and ours are still caught.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "engine/app/engine_frame.h"
#include "platform/runtime/sanitizer_build.h"
#include "platform/window/main_window.h"
#include "tests/support/game/game_start_fixture.h"

namespace {

constexpr size_t kLeakSize = 4321;

[[gnu::noinline]] void LeakABlockOnPurpose() {
  char* volatile block = new char[kLeakSize];
  block[0] = 1;
}

bool Failed(int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; }

}  // namespace

using LeakCheckedGameStart = GameStart;

TEST_F(LeakCheckedGameStart, ReportsOnlyOurOwnLeakAfterTheDriverIsShutDown) {
#if !defined(KV_ADDRESS_SANITIZER)
  GTEST_SKIP() << "built without the leak checker";
#endif
  // A fresh process: no GL state or threads inherited from the tests before.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        Start(1920, 1080);
        for (int i = 0; i < 3; ++i) RunEngineFrame();
        LeakABlockOnPurpose();
        GameStart::TearDown();
        ShutdownPlatformVideo();
        std::exit(0);
      },
      Failed,
      "LeakSanitizer: detected memory leaks.*LeakABlockOnPurpose.*SUMMARY: AddressSanitizer: " +
          std::to_string(kLeakSize) + " byte\\(s\\) leaked in 1 allocation\\(s\\)");
}
