// The software rasterizer draws on the drawing thread: with worker threads it can free
// a finished batch's fence while a worker is still unlocking it, damaging the heap.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/gpu_device.h"
#include "tests/support/test_support.h"

using testing_support::ScopedEnv;

namespace {

// Threads of this process that the software rasterizer started ("llvmpipe-0", ...).
int RasterizerWorkerThreads() {
  int count = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    if (name.rfind("llvmpipe", 0) == 0) ++count;
  }
  return count;
}

}  // namespace

TEST(SoftwareRasterizer, DrawsWithoutWorkerThreadsUnlessTheEnvironmentAsksForThem) {
  {
    ScopedEnv threads("LP_NUM_THREADS", nullptr);
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    if (!GpuCreateDevice()) GTEST_SKIP() << "no OpenGL 3.3 here";
    GpuClear(0xFF204060u);
    GpuPresent();
    EXPECT_EQ(RasterizerWorkerThreads(), 0);
    const char* chosen = std::getenv("LP_NUM_THREADS");
    EXPECT_STREQ(chosen ? chosen : "(unset)", "0");
    GpuDestroyDevice();
  }
  // A count the user set stays theirs.
  ScopedEnv threads("LP_NUM_THREADS", "3");
  KeepSoftwareRasterizerOnOneThread();
  EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "3");
}
