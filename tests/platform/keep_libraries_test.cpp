// In sanitizer builds the GL driver stays mapped after the last GL window is gone, so
// the leak checker at exit still finds what the driver keeps and knows whose it is.

#include <gtest/gtest.h>
#include <link.h>

#include <functional>
#include <set>
#include <string>

#include "platform/render/gpu_device.h"
#include "platform/runtime/sanitizer_build.h"
#include "platform/window/main_window.h"

namespace {

std::set<std::string> LoadedLibraries() {
  std::set<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && info->dlpi_name[0] == '/') static_cast<std::set<std::string>*>(out)->insert(info->dlpi_name);
        return 0;
      },
      &names);
  return names;
}

// Every library that open() loaded is still loaded after close().
void ExpectLibrariesOutlive(const std::function<bool()>& open, const std::function<void()>& close) {
#if !defined(KV_ADDRESS_SANITIZER)
  GTEST_SKIP() << "built without the leak checker";
#endif
  const std::set<std::string> before = LoadedLibraries();
  if (!open()) GTEST_SKIP() << "no GL window here";
  const std::set<std::string> opened = LoadedLibraries();
  close();
  const std::set<std::string> after = LoadedLibraries();

  int driverLibraries = 0;
  for (const std::string& name : opened) {
    if (before.count(name)) continue;
    ++driverLibraries;
    EXPECT_TRUE(after.count(name)) << name << " was unloaded";
  }
  if (driverLibraries == 0) GTEST_SKIP() << "the GL libraries were loaded by an earlier test";
}

}  // namespace

TEST(KeepLoadedLibraries, TheGlDriverOutlivesTheMainWindow) {
  ExpectLibrariesOutlive([] { return CreatePlatformWindow("", TWindowPlacement{}, nullptr) != nullptr; },
                         [] {
                           DestroyPlatformWindow(GetPlatformWindow());
                           ShutdownPlatformVideo();
                         });
}

TEST(KeepLoadedLibraries, TheGlDriverOutlivesTheDeviceAndItsOwnWindow) {
  ExpectLibrariesOutlive(GpuCreateDevice, GpuDestroyDevice);
}
