#pragma once
// A private X server (Xvfb) for end-to-end tests that drive the real program with real
// pointer events: the server picks a free display number itself (-displayfd), and
// xdotool sends the presses and releases through the XTest extension, as a player's
// mouse would.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace x_server {

// The full path of an executable found on PATH; empty when there is none.
inline std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::string();
}

// Runs a program with arguments and waits for it; true when it exited 0. Its output
// goes into `output` when given.
inline bool Run(const std::vector<std::string>& command, const std::string& display, std::string* output = nullptr) {
  int ends[2];
  if (pipe(ends) != 0) return false;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(ends[1], STDOUT_FILENO);
    close(ends[0]);
    close(ends[1]);
    setenv("DISPLAY", display.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(ends[1]);
  std::string text;
  char buffer[512];
  ssize_t got;
  while ((got = read(ends[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
  close(ends[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (output) *output = text;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class TXvfb {
 public:
  // Starts the server with one screen of the given size; Display() is empty when it did
  // not come up within the bound.
  TXvfb(const std::string& xvfb, const std::string& geometry) {
    int ends[2];
    if (pipe(ends) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ends[0]);
      const std::string fd = std::to_string(ends[1]);
      // Its own process group: the test ends the server and nothing else.
      setpgid(0, 0);
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) {
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
      }
      execl(xvfb.c_str(), xvfb.c_str(), "-displayfd", fd.c_str(), "-screen", "0", geometry.c_str(), "-nolisten",
            "tcp", "+extension", "XTEST", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ends[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string number;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd ready = {ends[0], POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      char c;
      const ssize_t got = read(ends[0], &c, 1);
      if (got <= 0) break;
      if (c == '\n') break;
      number.push_back(c);
    }
    close(ends[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~TXvfb() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  TXvfb(const TXvfb&) = delete;
  TXvfb& operator=(const TXvfb&) = delete;

  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace x_server
