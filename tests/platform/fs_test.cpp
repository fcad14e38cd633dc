/*
 * Checks how the data and desktop folders are chosen from environment variables, and how whole
 * files are read, replaced, listed and removed on a real file system. The file tests work inside a
 * TempDir, and some hold a LogCapture to check that a failure was also reported. The write tests
 * compare the folder's listing as well as the file's bytes, since a leftover temporary would show
 * only in the listing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "platform/fs/files.h"
#include "platform/fs/folders.h"
#include "tests/support/test_support.h"

using testing_support::LogCapture;
using testing_support::ReadFile;
using testing_support::ScopedEnv;
using testing_support::TempDir;

TEST(Folders, DataFolderFollowsRedirectThenXdgThenHome) {
  TempDir home;
  ScopedEnv homeEnv("HOME", home.path().c_str());
  {
    // The trailing slash must go, and no application folder is appended to a redirect as it is to
    // the XDG and HOME paths.
    ScopedEnv data("KV_DATA_DIR", "/tmp/somewhere/");
    EXPECT_EQ(AppDataFolder(), "/tmp/somewhere");
  }
  ScopedEnv data("KV_DATA_DIR", nullptr);
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(AppDataFolder(), "/xdg/data/Kestrivon2");
  }
  // The XDG rules accept only absolute paths, so this value is passed over and HOME decides.
  ScopedEnv relative("XDG_DATA_HOME", "relative/data");
  EXPECT_EQ(AppDataFolder(), home.path().string() + "/.local/share/Kestrivon2");
}

TEST(Folders, DesktopFallsBackToDataFolderWithoutDesktop) {
  TempDir home;
  ScopedEnv homeEnv("HOME", home.path().c_str());
  ScopedEnv desktopEnv("KV_DESKTOP_DIR", nullptr);
  ScopedEnv data("KV_DATA_DIR", "/data/here");
  EXPECT_EQ(DesktopFolder(), "/data/here");
  // The same call must now answer differently, so the result cannot be remembered from the first
  // call.
  std::filesystem::create_directory(home.path() / "Desktop");
  EXPECT_EQ(DesktopFolder(), home.path().string() + "/Desktop");
  ScopedEnv redirected("KV_DESKTOP_DIR", "/elsewhere");
  EXPECT_EQ(DesktopFolder(), "/elsewhere");
}

TEST(Files, ReadTellsMissingFromUnreadable) {
  TempDir dir;
  // Starts non-empty so that the check below shows a failed read clearing the caller's string.
  std::string content = "stale";
  EXPECT_EQ(ReadWholeFile((dir.path() / "none.set").string(), content), EReadResult::Missing);
  EXPECT_EQ(ReadWholeFile((dir.path() / "no/folder.set").string(), content), EReadResult::Missing);
  EXPECT_TRUE(content.empty());

  // A folder where a file is expected exists but cannot be read (this also holds for root,
  // whom file permissions do not stop).
  std::filesystem::create_directory(dir.path() / "taken.set");
  LogCapture log;
  EXPECT_EQ(ReadWholeFile((dir.path() / "taken.set").string(), content), EReadResult::Unreadable);
  EXPECT_FALSE(log.errors().empty());

  // The length is given because construction from a plain C string would stop at the zero byte and
  // keep only "a".
  std::string bytes("a\0b", 3);
  dir.Write("data.bin", bytes);
  EXPECT_EQ(ReadWholeFile((dir.path() / "data.bin").string(), content), EReadResult::Ok);
  EXPECT_EQ(content, bytes);
}

TEST(Files, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
  TempDir dir;
  std::string path = (dir.path() / "0.set").string();
  dir.Write("0.set", "old content");
  ASSERT_TRUE(WriteFileAtomic(path, std::string("new")));
  EXPECT_EQ(ReadFile(path), "new");
  EXPECT_EQ(ListFolder(dir.path().string()), std::vector<std::string>{"0.set"});
}

// Mends: a save cut short left a half-written file in place of the old one.
TEST(Files, FailedAtomicWriteKeepsTheOldFile) {
  TempDir dir;
  LogCapture log;
  EXPECT_FALSE(WriteFileAtomic((dir.path() / "missing/0.set").string(), std::string("x")));
  // A folder in the way makes the final rename fail after the data was written.
  std::filesystem::create_directories(dir.path() / "busy.set/inner");
  EXPECT_FALSE(WriteFileAtomic((dir.path() / "busy.set").string(), std::string("x")));
  EXPECT_EQ(log.errors().size(), 2u);
  // The second write got as far as a temporary, so a failed rename has to remove it too.
  EXPECT_EQ(ListFolder(dir.path().string()), std::vector<std::string>{"busy.set"});
}

// Uses up the process's descriptors (under a lowered limit) while it lives.
class TDescriptorsUsedUp {
 public:
  TDescriptorsUsedUp() {
    getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit lowered = saved_;
    // Only the soft limit is lowered. With the hard limit untouched, the destructor may raise it
    // again without privileges.
    lowered.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, 256);
    setrlimit(RLIMIT_NOFILE, &lowered);
    for (int fd; (fd = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) taken_.push_back(fd);
    // Kept so that UsedUp() can tell the process's own limit (EMFILE) from another reason for
    // open() to fail.
    error_ = errno;
  }
  ~TDescriptorsUsedUp() {
    for (int fd : taken_) close(fd);
    setrlimit(RLIMIT_NOFILE, &saved_);
  }
  bool UsedUp() const { return error_ == EMFILE; }

 private:
  rlimit saved_{};
  std::vector<int> taken_;
  int error_ = 0;
};

TEST(Files, AtomicWriteSucceedsWhenTheProcessHasNoDescriptorLeft) {
  TempDir dir;
  const std::string path = (dir.path() / "0.set").string();
  dir.Write("0.set", "old content");
  const std::string whole(100000, 'v');
  {
    TDescriptorsUsedUp usedUp;
    ASSERT_TRUE(usedUp.UsedUp());
    EXPECT_TRUE(WriteFileAtomic(path, whole));
    // A failed save gives the reserve back as well: the next one still succeeds.
    LogCapture log;
    EXPECT_FALSE(WriteFileAtomic((dir.path() / "missing/0.set").string(), std::string("x")));
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(WriteFileAtomic(path, whole + "second"));
  }
  // Read after the block, because opening the file takes a descriptor and usedUp has only now
  // given them back.
  EXPECT_EQ(ReadFile(path), whole + "second");
  EXPECT_EQ(ListFolder(dir.path().string()), std::vector<std::string>{"0.set"});
}

TEST(Files, FoldersAreMadeWithParentsAndListedSorted) {
  TempDir dir;
  std::string deep = (dir.path() / "a/b/c").string();
  EXPECT_TRUE(MakeFolders(deep));
  // A folder that already exists counts as success.
  EXPECT_TRUE(MakeFolders(deep));
  dir.Write("a/b/zeta", "");
  dir.Write("a/b/Beta", "");
  dir.Write("a/b/alpha", "");
  // The order is by byte, so "Beta" (B is 0x42) comes before "alpha" (a is 0x61). The subfolder
  // "c" is listed among the files.
  EXPECT_EQ(ListFolder((dir.path() / "a/b").string()),
            (std::vector<std::string>{"Beta", "alpha", "c", "zeta"}));
  EXPECT_TRUE(ListFolder((dir.path() / "nothing").string()).empty());
  // "zeta" is a file, so nothing can be made beneath it.
  EXPECT_FALSE(MakeFolders((dir.path() / "a/b/zeta/sub").string()));
  EXPECT_TRUE(RemoveFile((dir.path() / "a/b/zeta").string()));
  EXPECT_FALSE(PathExists((dir.path() / "a/b/zeta").string()));
  EXPECT_FALSE(RemoveFile((dir.path() / "a/b/zeta").string()));
}
