// The real program, started headless as a child process, stopped by SIGTERM or SIGINT:
// it quits in order and exits 0. The wait for the exit is only a guard against a
// hang: how fast the program stops depends on the machine and its load.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

// The program with its standard error (and output) read through a pipe.
class TChildProgram {
 public:
  explicit TChildProgram(const std::vector<std::string>& environment) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(pipeEnds[1], STDOUT_FILENO);
      dup2(pipeEnds[1], STDERR_FILENO);
      close(pipeEnds[0]);
      close(pipeEnds[1]);
      for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
      if (chdir(KV_TEST_SOURCE_DIR) == 0) execl(KV_PROGRAM, KV_PROGRAM, static_cast<char*>(nullptr));
      _exit(127);
    }
    close(pipeEnds[1]);
    output_fd_ = pipeEnds[0];
    fcntl(output_fd_, F_SETFL, O_NONBLOCK);
  }

  ~TChildProgram() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (output_fd_ >= 0) close(output_fd_);
  }

  pid_t pid() const { return pid_; }
  const std::string& output() const { return output_; }

  // True once the output shows the fragment; false at the deadline or the exit.
  bool WaitForOutput(const std::string& fragment, std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (output_.find(fragment) == std::string::npos) {
      if (Clock::now() >= deadline || Exited()) return output_.find(fragment) != std::string::npos;
      Drain(20);
    }
    return true;
  }

  // Reads the output for a while (the program's pipe must not fill up).
  void KeepReading(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!Exited() && Clock::now() < deadline) Drain(20);
  }

  // The wait status once the program has exited; none at the deadline.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit) {
    KeepReading(limit);
    Drain(0);
    return status_;
  }

 private:
  bool Exited() {
    if (status_) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    return status_.has_value();
  }

  // Reads what the program wrote, waiting up to timeoutMs for the first bytes.
  void Drain(int timeoutMs) {
    pollfd ready = {output_fd_, POLLIN, 0};
    if (poll(&ready, 1, timeoutMs) <= 0) return;
    char buffer[4096];
    ssize_t got;
    while ((got = read(output_fd_, buffer, sizeof buffer)) > 0) output_.append(buffer, static_cast<size_t>(got));
  }

  pid_t pid_ = -1;
  int output_fd_ = -1;
  std::string output_;
  std::optional<int> status_;
};

}  // namespace

TEST(StopSignal, TheProgramQuitsInOrder) {
  for (int signal : {SIGTERM, SIGINT}) {
    const std::string name = signal == SIGTERM ? "SIGTERM" : "SIGINT";
    SCOPED_TRACE(name);
    testing_support::TempDir data;
    // The leak check at exit is the other end-to-end runs' business.
    TChildProgram program({"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "KV_DATA_DIR=" + data.path().string(),
                           "KV_DESKTOP_DIR=" + data.path().string(), "ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_GT(program.pid(), 0);
    ASSERT_TRUE(program.WaitForOutput("Frames: at most one every", std::chrono::seconds(90))) << program.output();
    // Frames for a while first: a driver that queued their work would keep the
    // program busy long after the signal.
    program.KeepReading(std::chrono::seconds(2));

    ASSERT_EQ(kill(program.pid(), signal), 0);
    const std::optional<int> status = program.WaitForExit(std::chrono::seconds(60));
    ASSERT_TRUE(status.has_value()) << "still running a minute after " << name << "\n" << program.output();
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "wait status " << *status << "\n"
                                                                  << program.output();
    EXPECT_NE(program.output().find("Stopping on " + name), std::string::npos) << program.output();
  }
}
