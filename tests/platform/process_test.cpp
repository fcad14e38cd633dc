/*
 * Checks the two ways of starting something outside the process: opening a web address and running
 * a companion program. Both must refuse bad input by returning false.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/process/process.h"
#include "tests/support/test_support.h"

using testing_support::TempDir;

TEST(Process, OnlyPlainHttpHostsAreSafeWebAddresses) {
  struct Case {
    const char* address;
    bool safe;
  };
  const Case cases[] = {
      {"http://www.example.com", true},
      {"http://www.example.com/", true},
      {"http://games-4-all.example", true},
      {"https://www.example.com", false},
      {"http://", false},
      {"http://-n", false},           // would read as an option
      {"http://a b", false},
      {"http://a;rm -rf x", false},
      {"http://host/path", false},
      {"http://host\n", false},
      {"file:///etc/passwd", false},
      {"www.example.com", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSafeWebAddress(c.address), c.safe) << c.address;
  // The opener has to refuse by itself, without relying on its caller to have checked the address.
  EXPECT_FALSE(OpenWebAddress("http://$(reboot)"));
}

TEST(Process, CompanionStartsOnlyWhenItIsAnExecutableFile) {
  TempDir dir;
  const std::filesystem::path marker = dir.path() / "ran";
  const std::filesystem::path script =
      dir.Write("companion.sh", "#!/bin/sh\ntouch '" + marker.string() + "'\n");
  const std::filesystem::path plain = dir.Write("plain.sh", "#!/bin/sh\ntouch '" + marker.string() + "'\n");
  // Both scripts hold the same text, so the execute permission set here is what sets them apart.
  chmod(script.c_str(), 0755);

  EXPECT_FALSE(StartCompanionProgram(plain.string()));
  // A folder usually carries execute bits as well, so testing the permission alone would let it
  // through.
  EXPECT_FALSE(StartCompanionProgram(dir.path().string()));
  EXPECT_FALSE(StartCompanionProgram((dir.path() / "missing").string()));
  EXPECT_FALSE(std::filesystem::exists(marker));

  // The script runs in its own time, so the marker is polled up to 6000 times, 10 ms apart: about
  // a minute at most.
  ASSERT_TRUE(StartCompanionProgram(script.string()));
  // Generous: on a loaded machine the companion may take seconds to start.
  for (int i = 0; i < 6000 && !std::filesystem::exists(marker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::filesystem::exists(marker));
}
