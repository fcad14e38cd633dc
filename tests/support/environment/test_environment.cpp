// Linked into every test program: the environment the tests start with, whoever runs
// them (the test script, CTest or a developer by hand). Values already set win.
#include <cstdlib>

namespace {

struct TTestEnvironment {
  TTestEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("KV_SOURCE_DIR", KV_TEST_SOURCE_DIR, 0);
    setenv("KV_BUILD_DIR", KV_TEST_BUILD_DIR, 0);
  }
} g_testEnvironment;

}  // namespace
