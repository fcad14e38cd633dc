// The real program as a child process, on the city map, in a cooking day, in Joe's build
// and in uncle's house: a first run quits in order on SIGTERM (and saves); a second and
// a third run on the same data folder are frozen, the data folder is read, and a fault
// is raised on the main thread or on the audio thread. The process must end with the
// crash status within the crash handling's bound, write one report, start the process
// that shows the player's message (which ends by itself without a display), and leave
// every file of the data folder as it was.
#include <gtest/gtest.h>

#include <sys/syscall.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/child_program.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempDir;

namespace {

constexpr int kCrashExitStatus = 3;          // the crash filter's
constexpr auto kCrashBound = std::chrono::seconds(5);  // its watchdog's time
constexpr char kWatchdogMessage[] = "crash handling did not finish in time";
constexpr char kPlayerMessage[] = "ERROR: Dont worry! You can restart game";

using TFolderImage = std::map<std::string, std::string>;

TFolderImage ReadFolder(const fs::path& folder) {
  TFolderImage image;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    image[name] = entry.is_regular_file() ? ReadFile(entry.path()) : std::string("<folder>");
  }
  return image;
}

int CountOccurrences(const std::string& text, const std::string& needle) {
  int count = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
  return count;
}

// The first thread of the process whose name starts with `prefix`; 0 when none.
pid_t ThreadNamed(pid_t process, const std::string& prefix) {
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(process) + "/task")) {
    if (ReadFile(entry.path() / "comm").rfind(prefix, 0) == 0) return std::stoi(entry.path().filename());
  }
  return 0;
}

// True once every thread of the process is stopped.
bool WaitUntilStopped(pid_t process) {
  for (int tries = 0; tries < 500; ++tries) {
    bool all = true;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(process) + "/task")) {
      const std::string stat = ReadFile(entry.path() / "stat");
      const size_t end = stat.rfind(") ");
      if (end == std::string::npos || (stat[end + 2] != 'T' && stat[end + 2] != 't')) all = false;
    }
    if (all) return true;
    usleep(10 * 1000);
  }
  return false;
}

struct TScreen {
  std::vector<std::string> hooks;  // the start hook and its input
  std::string ready;               // the log line that says the screen is up
};

enum class EFaultThread { Main, Audio };

class CrashOnScreen : public ::testing::Test {
 protected:
  TChildProgram Start(const TScreen& screen, const fs::path& desktop) {
    std::vector<std::string> environment = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                            "KV_DATA_DIR=" + data_.path().string(),
                                            "KV_DESKTOP_DIR=" + desktop.string()};
    environment.insert(environment.end(), screen.hooks.begin(), screen.hooks.end());
    return TChildProgram(KV_PROGRAM, environment, KV_TEST_SOURCE_DIR);
  }

  bool WaitForScreen(TChildProgram& program, const TScreen& screen) {
    if (!program.WaitForOutput(screen.ready, std::chrono::seconds(120))) return false;
    program.KeepReading(std::chrono::seconds(1));  // frames on the screen
    return true;
  }

  // The run that leaves saves behind for the faulting runs.
  void QuitInOrder(const TScreen& screen) {
    TempDir desktop;
    TChildProgram program = Start(screen, desktop.path());
    ASSERT_TRUE(WaitForScreen(program, screen)) << program.output();
    ASSERT_EQ(kill(program.pid(), SIGTERM), 0);
    const std::optional<int> status = program.WaitForExit(std::chrono::seconds(60));
    ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << program.output();
    ASSERT_FALSE(ReadFolder(data_.path()).empty()) << "the orderly quit saved nothing";
  }

  void FaultAndCheck(const TScreen& screen, EFaultThread where) {
    SCOPED_TRACE(where == EFaultThread::Main ? "main thread" : "audio thread");
    TempDir desktop;
    TChildProgram program = Start(screen, desktop.path());
    ASSERT_TRUE(WaitForScreen(program, screen)) << program.output();

    // Frozen while the folder is read, so that nothing is saved between that and the
    // fault; the fault is delivered first thing when the process goes on.
    ASSERT_EQ(kill(program.pid(), SIGSTOP), 0);
    ASSERT_TRUE(WaitUntilStopped(program.pid()));
    const TFolderImage before = ReadFolder(data_.path());
    const pid_t thread = where == EFaultThread::Main ? program.pid() : ThreadNamed(program.pid(), "SDLAudio");
    ASSERT_NE(thread, 0) << "no audio thread";
    ASSERT_EQ(syscall(SYS_tgkill, program.pid(), thread, SIGSEGV), 0);
    ASSERT_EQ(kill(program.pid(), SIGCONT), 0);

    const std::optional<int> status = program.WaitForExit(kCrashBound);
    ASSERT_TRUE(status.has_value()) << "still running after the fault\n" << program.output();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == kCrashExitStatus) << "wait status " << *status;
    EXPECT_TRUE(program.ReadUntilClosed(std::chrono::seconds(30))) << "the message process did not end";
    EXPECT_NE(program.output().find(kPlayerMessage), std::string::npos) << program.output();
    EXPECT_EQ(program.output().find(kWatchdogMessage), std::string::npos) << program.output();

    const std::string log = ReadFile(desktop.path() / "dump.log");
    EXPECT_EQ(CountOccurrences(log, " Type: "), 1) << log;
    EXPECT_NE(log.find(" Type: EXCEPTION_ACCESS_VIOLATION \n"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(desktop.path() / "dump__call_stack0.dmp"));
    EXPECT_FALSE(fs::exists(desktop.path() / "dump__call_stack1.dmp"));

    const TFolderImage after = ReadFolder(data_.path());
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) {
      auto found = after.find(name);
      if (found == after.end()) {
        ADD_FAILURE() << name << " is gone";
      } else {
        EXPECT_TRUE(found->second == bytes) << name << " changed";
      }
    }
    for (const auto& [name, bytes] : after)
      EXPECT_TRUE(before.count(name)) << name << " was written by the crashed process";
  }

  void Run(const TScreen& screen) {
    QuitInOrder(screen);
    if (HasFatalFailure()) return;
    FaultAndCheck(screen, EFaultThread::Main);
    FaultAndCheck(screen, EFaultThread::Audio);
  }

  TempDir data_;
};

TEST_F(CrashOnScreen, InMap) { Run({{"KV_OPEN_MAP=brooklin"}, "Map \"brooklin\" opened"}); }

TEST_F(CrashOnScreen, InCookingDay) { Run({{"KV_START_DAY=joe"}, "Day: \"joe\" opened"}); }

TEST_F(CrashOnScreen, InBuild) {
  Run({{"KV_OPEN_MAP=brooklin", "KV_FRAME_STEP_MS=20",
        std::string("KV_INPUT_SCRIPT=") + KV_TEST_SOURCE_DIR + "/tests/e2e/crash_build_input.txt"},
       "Screen: location \"joe\""});
}

TEST_F(CrashOnScreen, InQuest) { Run({{"KV_OPEN_LOCATION=uncle"}, "Location \"uncle\" opened"}); }

}  // namespace
