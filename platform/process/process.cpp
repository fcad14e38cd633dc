/*
 * Validates what is to be started, then launches it through a double fork. Both openers end in
 * RunDetached, whose result tells only whether the processes were created, not whether the program
 * ran.
 */
#include "platform/process/process.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "platform/runtime/log.h"

namespace {
constexpr size_t kMaxHostLength = 253;
}

bool IsSafeWebAddress(const std::string& address) {
  const std::string scheme = "http://";
  if (address.compare(0, scheme.size(), scheme) != 0) return false;
  std::string host = address.substr(scheme.size());
  if (!host.empty() && host.back() == '/') host.pop_back();
  if (host.empty() || host.size() > kMaxHostLength || host[0] == '-' || host[0] == '.') return false;
  for (const char c : host) {
    const auto byte = static_cast<unsigned char>(c);
    // isalnum follows the locale; the bound limits it to ASCII.
    if (!(std::isalnum(byte) && byte < 0x80) && c != '-' && c != '.') return false;
  }
  return true;
}

bool RunDetached(const std::vector<std::string>& argv) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  // The pointers borrow from argv's strings, which stay alive until the exec.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  // Fork twice so that the started program is adopted by init and never waits as a
  // zombie on this process.
  const pid_t child = fork();
  if (child < 0) {
    LogError("Cannot start %s", argv[0].c_str());
    return false;
  }
  if (child == 0) {
    setsid();
    const pid_t grandchild = fork();
    if (grandchild == 0) {
      execvp(args[0], args.data());
      // _exit skips the exit handlers and stdio buffers copied from the game, which would
      // otherwise run or be flushed twice.
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  // Reaps the short-lived first child, whose status is 1 when the second fork failed. An exec
  // failure (127) goes to init, so the result is still true.
  return waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool OpenWebAddress(const std::string& address) {
  if (!IsSafeWebAddress(address)) {
    LogWarning("Not opening a web address that is not a plain http host");
    return false;
  }
  return RunDetached({"xdg-open", address});
}

bool StartCompanionProgram(const std::string& path) {
  struct stat info;
  if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || access(path.c_str(), X_OK) != 0) {
    LogWarning("Not starting %s: not an executable file", path.c_str());
    return false;
  }
  // A path without a slash would be searched on PATH.
  const std::string program = path.find('/') == std::string::npos ? "./" + path : path;
  return RunDetached({program});
}
