// Linked into every test program: the environment the tests start with, whoever runs
// them (the test script, CTest or a developer by hand). Values already set win.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr char kMesaEglVendor[] = "/usr/share/glvnd/egl_vendor.d/50_mesa.json";

struct TTestEnvironment {
  TTestEnvironment() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The headless video driver draws with the first EGL device, which with only Mesa's
    // vendor library is its software renderer: the same pictures, and the same driver,
    // on every machine, whatever its graphics hardware.
    if (access(kMesaEglVendor, R_OK) == 0) setenv("__EGL_VENDOR_LIBRARY_FILENAMES", kMesaEglVendor, 0);
    setenv("KV_SOURCE_DIR", KV_TEST_SOURCE_DIR, 0);
    setenv("KV_BUILD_DIR", KV_TEST_BUILD_DIR, 0);
    // Saves go to a folder of this process's own, never the user's: a settings store
    // saved by one test (a proper shutdown saves) must not reach the next test program.
    char dataHome[] = "/tmp/kv-test-data-XXXXXX";
    if (mkdtemp(dataHome)) {
      setenv("XDG_DATA_HOME", dataHome, 1);
      dataHome_ = dataHome;
      owner_ = getpid();
    }
  }
  ~TTestEnvironment() {
    std::error_code ignored;
    if (!dataHome_.empty() && getpid() == owner_) std::filesystem::remove_all(dataHome_, ignored);
  }
  std::string dataHome_;
  pid_t owner_ = 0;
} g_testEnvironment;

}  // namespace
