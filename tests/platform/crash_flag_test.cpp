// After a fatal fault the data folder's low-level writers change nothing on the disk.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/crash/crash_flag.h"
#include "platform/fs/files.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempDir;

namespace {

class CrashFlagFiles : public ::testing::Test {
 protected:
  // The crash mark belongs to the whole process. Left set, it would make file writes in later
  // tests fail.
  void TearDown() override { ForgetProcessCrashForTests(); }
  TempDir dir;
};

}  // namespace

TEST_F(CrashFlagFiles, WritesRemovalsAndNewFoldersAreRefusedOnceTheProcessCrashed) {
  const fs::path saved = dir.Write("0.set", "last good save");
  const fs::path stale = dir.Write("0.set.tmp-ABCDEF", "cut off");
  // Aged by an hour to pass the limit of 60 given below. A fresh file would be spared for its age,
  // and the zero would then say nothing about the crash mark.
  fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(1));

  MarkProcessCrashed();
  EXPECT_FALSE(WriteFileAtomic(saved.string(), std::string("broken heap")));
  EXPECT_FALSE(WriteFileAtomic((dir.path() / "1.set").string(), std::string("new")));
  EXPECT_FALSE(RemoveFile(saved.string()));
  EXPECT_FALSE(MakeFolders((dir.path() / "sub").string()));
  EXPECT_EQ(RemoveStaleWriteTemps(dir.path().string(), ".set", 60), 0);

  EXPECT_EQ(ReadFile(saved), "last good save");
  EXPECT_TRUE(fs::exists(stale));
  // The exact listing also shows that the refused calls left nothing new behind: no 1.set, no sub
  // and no further temporary file.
  EXPECT_EQ(ListFolder(dir.path().string()), (std::vector<std::string>{"0.set", "0.set.tmp-ABCDEF"}));

  // The same calls work when no crash was seen.
  ForgetProcessCrashForTests();
  EXPECT_TRUE(WriteFileAtomic(saved.string(), std::string("next save")));
  EXPECT_EQ(ReadFile(saved), "next save");
  EXPECT_TRUE(MakeFolders((dir.path() / "sub").string()));
  // The same call that removed nothing before now removes the aged file, so only the mark had held
  // it back.
  EXPECT_EQ(RemoveStaleWriteTemps(dir.path().string(), ".set", 60), 1);
  EXPECT_TRUE(RemoveFile(saved.string()));
}
