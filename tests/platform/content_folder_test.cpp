/*
 * Builds small folder trees and checks which folder FindContentFolder picks for a working folder
 * and an executable's path. The answer is the folder that holds assets, not assets itself, and it
 * is empty when no place has one.
 */
#include <gtest/gtest.h>

#include "platform/fs/content_folder.h"
#include "tests/support/test_support.h"

using testing_support::TempDir;

// A project root, a build folder beside it with a link to the content, an installed
// layout (bin/ and share/kestrivon2/assets) and a folder with nothing.
TEST(ContentFolder, TheWorkingFolderThenTheExecutablesFolderThenTheInstalledShare) {
  TempDir root;
  root.Write("project/assets/strings.xml", "<strings/>");
  root.Write("project/build/kestrivon2", "");
  root.Write("installed/share/kestrivon2/assets/strings.xml", "<strings/>");
  root.Write("installed/bin/kestrivon2", "");
  root.Write("elsewhere/notes.txt", "");
  // With this link the build folder counts as a content folder of its own: the expected answer is
  // project/build, not the project the link leads to.
  std::filesystem::create_directory_symlink(root.path() / "project/assets", root.path() / "project/build/assets");
  const std::string r = root.path().string();

  struct Case {
    const char* what;
    std::string working, executable, expected;
  } cases[] = {
      {"from the project's root", r + "/project", r + "/project/build/kestrivon2", r + "/project"},
      {"from elsewhere, the build's link", r + "/elsewhere", r + "/project/build/kestrivon2", r + "/project/build"},
      {"installed", r + "/elsewhere", r + "/installed/bin/kestrivon2",
       r + "/installed/bin/../share/kestrivon2"},
      {"nowhere", r + "/elsewhere", r + "/elsewhere/kestrivon2", ""},
      {"no executable path", r + "/elsewhere", "", ""},
  };
  // Answers are compared as text, so the installed case must keep its "bin/.." unresolved.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FindContentFolder(c.working, c.executable), c.expected);
  }
}
