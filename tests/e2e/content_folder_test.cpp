// The real program, linked into a folder of its own with no content beside it and
// started there: it says that its content is missing and exits with status 1 instead
// of running on nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "tests/e2e/child_program.h"

namespace fs = std::filesystem;

TEST(ContentFolder, MissingContentIsReportedAndTheProgramFails) {
  const fs::path folder = fs::path(KV_TEST_BINARY_DIR) / "no_content";
  fs::remove_all(folder);
  fs::create_directories(folder);
  // A hard link: the program's own path is then this folder (a symbolic link would be
  // followed back to the build folder, where the content is).
  const fs::path program = folder / "kestrivon2";
  ASSERT_EQ(link(KV_PROGRAM, program.c_str()), 0) << "cannot link the program into " << folder;

  TChildProgram run(program.string(), {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                       "KV_DATA_DIR=" + (folder / "data").string(),
                                       "KV_DESKTOP_DIR=" + (folder / "data").string()},
                    folder.string());
  ASSERT_GT(run.pid(), 0);
  const std::optional<int> status = run.WaitForExit(std::chrono::seconds(60));
  ASSERT_TRUE(status.has_value()) << run.output();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "wait status " << *status << "\n" << run.output();
  EXPECT_NE(run.output().find("Content: no \"assets\" folder in " + folder.string()), std::string::npos)
      << run.output();
  EXPECT_NE(run.output().find("was not found"), std::string::npos) << run.output();
  fs::remove_all(folder);
}
