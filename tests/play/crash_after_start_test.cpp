// The fatal path in a started engine: the child process starts the game as the program
// does, sets a value that a save would write, and faults on the main thread or on the
// audio thread.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/crash/crash_filter.h"
#include "engine/settings/settings.h"
#include "tests/support/game/game_start_fixture.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempDir;

namespace {

constexpr char kMarker[] = "set after the last save";

__attribute__((no_sanitize("address", "undefined"))) void WriteThroughNull() {
  volatile uintptr_t address = 0;
  *reinterpret_cast<volatile int*>(address) = 1;
}

// The SDL audio thread of this process, found by its name; 0 when there is none.
pid_t AudioThreadId() {
  for (const auto& entry : fs::directory_iterator("/proc/self/task")) {
    if (ReadFile(entry.path() / "comm").rfind("SDLAudio", 0) == 0) return std::stoi(entry.path().filename());
  }
  return 0;
}

void FaultOnAudioThread() {
  pid_t audio = AudioThreadId();
  if (audio == 0) _exit(11);
  tgkill(getpid(), audio, SIGSEGV);
  sleep(30);  // the handler on the audio thread ends the process
}

int CountOccurrences(const std::string& text, const std::string& needle) {
  int count = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
  return count;
}

// Waits for the child; kills it and fails when it is still running after a minute (a
// hang, not a slow machine: the handler ends the process within seconds).
int WaitForChild(pid_t child) {
  for (int waited = 0; waited < 60 * 20; ++waited) {
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) return status;
    usleep(50 * 1000);
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  ADD_FAILURE() << "the crashed process did not end";
  return -1;
}

class CrashAfterStart : public GameStart {
 protected:
  // Only the child starts the engine; the test process has nothing to shut down.
  void TearDown() override { unsetenv("KV_DATA_DIR"); }

  int CrashInChild(void (*fault)()) {
    pid_t child = fork();
    if (child == 0) {
      int err = open((desktop_.path() / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(err, STDERR_FILENO);
      setenv("KV_DESKTOP_DIR", desktop_.path().c_str(), 1);
      setenv("KV_NO_CRASH_MESSAGE", "1", 1);
      Start(1920, 1080);
      if (HasFatalFailure()) _exit(10);
      GetSettingsStore()->SetString("crash_marker", kMarker, "default");
      fault();
      _exit(0);
    }
    return WaitForChild(child);
  }

  void ExpectOneReportAndNoSave(int status) {
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), kCrashExitStatus);
    const std::string log = ReadFile(desktop_.path() / "dump.log");
    EXPECT_EQ(CountOccurrences(log, " Type: "), 1) << log;
    EXPECT_NE(log.find(" Type: EXCEPTION_ACCESS_VIOLATION \n"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(desktop_.path() / "dump__call_stack0.dmp"));
    EXPECT_EQ(ReadFile(desktop_.path() / "stderr.txt").find(kCrashWatchdogMessage), std::string::npos);
    EXPECT_EQ(ReadFile(data_.path() / "0.set").find(kMarker), std::string::npos);
  }

  TempDir desktop_;
};

}  // namespace

TEST_F(CrashAfterStart, FaultOnTheMainThreadEndsWithoutSaving) {
  ExpectOneReportAndNoSave(CrashInChild(WriteThroughNull));
}

// The check above means something: an orderly shutdown writes the marker.
TEST_F(CrashAfterStart, OrderlyShutdownSavesTheMarker) {
  int status = CrashInChild([] {
    ShutdownEngine();
    _exit(0);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_NE(ReadFile(data_.path() / "0.set").find(kMarker), std::string::npos);
}

TEST_F(CrashAfterStart, FaultOnTheAudioThreadReportsAndEndsWithoutSaving) {
  ExpectOneReportAndNoSave(CrashInChild(FaultOnAudioThread));
}
