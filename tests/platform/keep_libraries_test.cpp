// In sanitizer builds the GL driver stays mapped after the last GL window is gone, so
// the leak checker at exit still finds what the driver keeps and knows whose it is.

#include <gtest/gtest.h>
#include <link.h>

#include <set>
#include <string>

#include "platform/render/gpu_device.h"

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

}  // namespace

TEST(KeepLoadedLibraries, TheGlDriverOutlivesTheDeviceAndItsWindow) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "built without the leak checker";
#endif
  const std::set<std::string> before = LoadedLibraries();
  if (!GpuCreateDevice()) GTEST_SKIP() << "no OpenGL device here";
  const std::set<std::string> withDevice = LoadedLibraries();
  GpuDestroyDevice();  // closes the last GL window: the driver would be unloaded now
  const std::set<std::string> after = LoadedLibraries();

  int driverLibraries = 0;
  for (const std::string& name : withDevice) {
    if (before.count(name)) continue;
    ++driverLibraries;
    EXPECT_TRUE(after.count(name)) << name << " was unloaded";
  }
  EXPECT_GT(driverLibraries, 0) << "creating the device loaded no library";
}
