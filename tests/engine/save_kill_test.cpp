/*
 * Kills a child process with SIGKILL while it saves one profile over and over, then loads that
 * profile to check that all its values come from one generation. The child sends a byte down a
 * pipe after each save, so the parent can count finished saves and aim the kill at a later one.
 * The twenty rounds share one data folder, and each child starts again at generation 1.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/engine/settings_fixture.h"

namespace {

constexpr int kValues = 300;

// The letter moves on with each generation and the number follows it, so values of two saves can't
// pass for one: index 0 gives 200 of 'b' and "1", then 200 of 'c' and "2".
std::string Payload(int generation, int index) {
  return std::string(200, static_cast<char>('a' + (generation + index) % 26)) + std::to_string(generation);
}

// Saves generation after generation, reporting each finished save with one byte.
[[noreturn]] void SaveForever(int report) {
  TSettings settings;
  settings.LoadSection("ann");
  for (int generation = 1;; ++generation) {
    for (int i = 0; i < kValues; ++i) settings.SetUserString("v" + std::to_string(i), Payload(generation, i));
    settings.SetUserInt("generation", generation);
    settings.SaveSection("ann");
    if (write(report, "s", 1) != 1) _exit(1);
  }
}

int ReadReports(int fd, int wanted) {
  int got = 0;
  char byte;
  while (got < wanted && read(fd, &byte, 1) == 1) ++got;
  return got;
}

}  // namespace

// A save killed at any moment leaves the profile of the last finished save or the one
// being written, each whole.
TEST(SaveKill, KilledSaveLeavesAWholeOldOrNewProfile) {
  SettingsFolder folder;
  {
    TSettings settings;
    settings.AddUser("ann");
    settings.SetCurrentUser("ann");
    settings.LoadSection("ann");
    settings.Save();
  }
  std::mt19937 random(20261214);
  for (int round = 0; round < 20; ++round) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipeFds[0]);
      SaveForever(pipeFds[1]);
    }
    // While the parent held this end open, the last read below would never reach the end of the
    // pipe.
    close(pipeFds[1]);
    // Time one whole save, then kill somewhere inside a later one.
    ASSERT_EQ(ReadReports(pipeFds[0], 1), 1);
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(ReadReports(pipeFds[0], 1), 1);
    auto cycle = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    usleep(std::uniform_int_distribution<int>(0, static_cast<int>(cycle.count()))(random));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    int finished = 2 + ReadReports(pipeFds[0], 1 << 20);
    close(pipeFds[0]);

    TSettings settings;
    ASSERT_EQ(settings.GetCurrentUser(), "ann");
    settings.LoadSection("ann");
    int generation = settings.GetUserInt("generation", 0);
    ASSERT_GE(generation, finished) << "round " << round;
    // One more is allowed because the kill can land after the new file is in place but before its
    // byte is sent.
    ASSERT_LE(generation, finished + 1) << "round " << round;
    for (int i = 0; i < kValues; ++i)
      ASSERT_EQ(settings.GetUserString("v" + std::to_string(i), ""), Payload(generation, i)) << "round " << round;
  }
}
