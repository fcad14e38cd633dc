#pragma once
// A program run as a child beside the game for the benchmarks that compare the two:
// LÖVE (the peer engine, where it is installed) or the benchmark itself. Both are
// timed alike: the wall clock from the spawn, the process's CPU time (all its threads)
// read from /proc at the moments its output names, and its whole CPU time at the exit.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace peer {

using TClock = std::chrono::steady_clock;

// The peer engine's program: KV_LOVE, else "love" on the PATH; empty when not found.
inline std::string LovePath() {
  if (const char* given = std::getenv("KV_LOVE")) return given;
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "/usr/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::string candidate = folder + "/love";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// The source folder's copy of the peer's app (bench/love/<name>).
inline std::string LoveApp(const char* name) { return std::string(KV_BENCH_SOURCE_DIR) + "/bench/love/" + name; }

// CPU seconds (user and system, every thread) the process has used so far; -1 when it
// cannot be read.
inline double ProcessCpuSeconds(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(stat, text);
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1.0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  // After the name: state is field 3; utime and stime are fields 14 and 15.
  for (int index = 3; index <= 15 && fields >> field; ++index) {
    if (index == 14) user = std::strtoull(field.c_str(), nullptr, 10);
    if (index == 15) system = std::strtoull(field.c_str(), nullptr, 10);
  }
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct TMark {
  std::string text;     // a fragment of the child's output
  double wall = -1.0;   // seconds from the spawn to its appearance; -1 when it never came
  double cpu = -1.0;    // the child's CPU seconds then
};

struct TChildRun {
  bool exitedCleanly = false;
  double wall = 0.0;  // seconds from the spawn to the exit
  double cpu = 0.0;   // CPU seconds of the whole run (from the exit's resource use)
  std::vector<TMark> marks;
  std::string output;  // standard output and standard error together
};

inline double Since(TClock::time_point start) { return std::chrono::duration<double>(TClock::now() - start).count(); }

// Runs argv with exactly env in folder, its output on a pipe, and notes when each
// mark's text first appears. `stopAt` (a mark's index, or -1) sends SIGTERM once that
// mark came; `limit` kills a child that runs longer.
inline TChildRun RunChild(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                          const std::string& folder, std::vector<TMark> marks, int stopAt = -1,
                          std::chrono::seconds limit = std::chrono::seconds(300)) {
  TChildRun run;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::vector<char*> args, envp;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  for (const std::string& entry : env) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  const TClock::time_point start = TClock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    return run;
  }
  char buffer[4096];
  bool stopped = false;
  for (;;) {
    if (Since(start) > static_cast<double>(limit.count())) {
      kill(child, SIGKILL);
      break;
    }
    pollfd ready = {pipeFds[0], POLLIN, 0};
    if (poll(&ready, 1, 50) <= 0) continue;
    const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    run.output.append(buffer, static_cast<size_t>(got));
    for (size_t i = 0; i < marks.size(); ++i) {
      TMark& mark = marks[i];
      if (mark.wall >= 0.0 || run.output.find(mark.text) == std::string::npos) continue;
      mark.wall = Since(start);
      mark.cpu = ProcessCpuSeconds(child);
      if (static_cast<int>(i) == stopAt && !stopped) {
        kill(child, SIGTERM);
        stopped = true;
      }
    }
  }
  close(pipeFds[0]);
  int status = 0;
  rusage usage = {};
  wait4(child, &status, 0, &usage);
  run.wall = Since(start);
  run.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  run.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.marks = std::move(marks);
  return run;
}

// The variable with which the game keeps the software rasterizer on one thread. Once a
// benchmark has made a device it is in this process's environment too, and a peer
// started with it would run on one rasterizer thread where a user's runs on all: peers
// start without it.
inline constexpr char kOwnRasterizerThreads[] = "LP_NUM_THREADS";

// This process's environment without the named variables, with `added` after it.
inline std::vector<std::string> Environment(const std::vector<std::string>& removed,
                                            const std::vector<std::string>& added) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    if (std::find(removed.begin(), removed.end(), name) == removed.end()) env.push_back(text);
  }
  env.insert(env.end(), added.begin(), added.end());
  return env;
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// The load average of the last minute, as uptime shows it.
inline double LoadAverage() {
  double load = 0.0;
  std::ifstream("/proc/loadavg") >> load;
  return load;
}

}  // namespace peer
