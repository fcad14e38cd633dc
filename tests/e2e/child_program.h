#pragma once
// The real program started as a child process, its standard output and error read
// through a pipe, for end-to-end tests that signal it and watch it end.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

class TChildProgram {
 public:
  using Clock = std::chrono::steady_clock;

  // `environment` holds NAME=value settings added to this process's environment; the
  // program starts in `folder`.
  TChildProgram(const std::string& program, const std::vector<std::string>& environment, const std::string& folder) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(pipeEnds[1], STDOUT_FILENO);
      dup2(pipeEnds[1], STDERR_FILENO);
      close(pipeEnds[0]);
      close(pipeEnds[1]);
      for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
      if (chdir(folder.c_str()) == 0) execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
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
    size_t from = 0;
    return WaitForOutputAfter(fragment, limit, from);
  }

  // The same, looking only at the output from offset `from` on; once found, `from` moves
  // past the fragment, so the next wait looks for what the program writes after it.
  bool WaitForOutputAfter(const std::string& fragment, std::chrono::milliseconds limit, size_t& from) {
    const auto deadline = Clock::now() + limit;
    size_t at = std::string::npos;
    while ((at = output_.find(fragment, from)) == std::string::npos) {
      if (Clock::now() >= deadline || Exited()) {
        Drain(0);
        at = output_.find(fragment, from);
        break;
      }
      Drain(20);
    }
    if (at == std::string::npos) return false;
    from = at + fragment.size();
    return true;
  }

  // Reads the output for a while (the program's pipe must not fill up).
  void KeepReading(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!Exited() && Clock::now() < deadline) Drain(20);
  }

  // Reads what the program has written so far, without waiting.
  void ReadAvailable() {
    if (!Exited()) Drain(0);
  }

  // The wait status once the program has exited; none at the deadline.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit) {
    KeepReading(limit);
    Drain(0);
    return status_;
  }

  // After the exit: reads until every writer of the output has closed it (processes the
  // program started included). False at the deadline.
  bool ReadUntilClosed(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!closed_ && Clock::now() < deadline) Drain(20);
    return closed_;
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
    if (got == 0) closed_ = true;
  }

  pid_t pid_ = -1;
  int output_fd_ = -1;
  std::string output_;
  std::optional<int> status_;
  bool closed_ = false;
};
