// How fast the game quits on SIGTERM with the city map open: each iteration starts the
// game on the map (KV_OPEN_MAP=brooklin), lets it draw frames for half a second once the
// map is open, sends SIGTERM and measures from the signal to the process's exit. The
// counters give the median and the slowest of the iterations.
//
// Run with SDL_VIDEODRIVER=offscreen (or under an X server), in a Release build; a
// sanitizer build gives the sanitizer's figure. KV_GAME overrides the game's path.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/game_process.h"

extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;

std::vector<std::string> ChildEnvironment(const std::string& dataFolder) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    if (std::strncmp(*entry, "KV_DATA_DIR=", 12) != 0) env.emplace_back(*entry);
  }
  env.push_back("KV_DATA_DIR=" + dataFolder);
  env.push_back("KV_DESKTOP_DIR=" + dataFolder);
  env.push_back("KV_OPEN_MAP=brooklin");
  env.push_back("KV_FORCE_FOREGROUND=1");
  if (!std::getenv("SDL_AUDIODRIVER")) env.push_back("SDL_AUDIODRIVER=dummy");
  return env;
}

// Reads the pipe until `fragment` shows (true) or the pipe ends or `limit` passes.
bool ReadUntil(int fd, std::string& seen, const char* fragment, std::chrono::milliseconds limit) {
  const TClock::time_point deadline = TClock::now() + limit;
  char buffer[4096];
  while (TClock::now() < deadline) {
    if (fragment && seen.find(fragment) != std::string::npos) return true;
    pollfd ready = {fd, POLLIN, 0};
    if (poll(&ready, 1, 20) <= 0) continue;
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return false;
    seen.append(buffer, static_cast<size_t>(got));
  }
  return false;
}

// Seconds from SIGTERM to the exit; negative when the run failed.
double QuitOnce(const std::string& game, const std::vector<std::string>& env) {
  pid_t child = 0;
  int errFd = -1;
  if (!SpawnGameReadingStderr(game, env, &child, &errFd)) return -1.0;
  std::string seen;
  const bool opened = ReadUntil(errFd, seen, "Map \"brooklin\" opened", std::chrono::seconds(120));
  if (opened) ReadUntil(errFd, seen, nullptr, std::chrono::milliseconds(500));
  const TClock::time_point signalled = TClock::now();
  kill(child, opened ? SIGTERM : SIGKILL);
  ReadUntil(errFd, seen, nullptr, std::chrono::seconds(60));  // to the pipe's end
  int status = 0;
  waitpid(child, &status, 0);
  const double quit = std::chrono::duration<double>(TClock::now() - signalled).count();
  close(errFd);
  return opened && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? quit : -1.0;
}

void BM_QuitAfterSigtermOnTheMap(benchmark::State& state) {
  const char* overridden = std::getenv("KV_GAME");
  const std::string game = overridden ? overridden : KV_GAME_PATH;
  char folderTemplate[] = "/tmp/kv_quit_time_XXXXXX";
  const char* folder = mkdtemp(folderTemplate);
  if (!folder) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::vector<std::string> env = ChildEnvironment(folder);
  std::vector<double> quits;
  for (auto _ : state) {
    const double quit = QuitOnce(game, env);
    if (quit < 0.0) {
      state.SkipWithError("the game did not open the map and quit cleanly on SIGTERM");
      break;
    }
    state.SetIterationTime(quit);
    quits.push_back(quit);
  }
  std::filesystem::remove_all(folder);
  if (quits.empty()) return;
  std::sort(quits.begin(), quits.end());
  const size_t middle = quits.size() / 2;
  const double median = quits.size() % 2 ? quits[middle] : (quits[middle - 1] + quits[middle]) / 2.0;
  state.counters["quit_ms_median"] = median * 1000.0;
  state.counters["quit_ms_max"] = quits.back() * 1000.0;
}
BENCHMARK(BM_QuitAfterSigtermOnTheMap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
