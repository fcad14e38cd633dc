// The game's start-up and quit as a user sees them: each iteration starts the game
// (KV_QUIT_AFTER_FRAMES=3, so it closes itself after three frames) and measures from
// the process start to its first presented frame (the first logo picture) and to its exit.
// Settings and saves go to a fresh temporary folder.
//
// Run under an X server (DISPLAY set) or with SDL_VIDEODRIVER=offscreen, in a Release
// build. The game's path and folder are built in; KV_GAME overrides the path.

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/game_process.h"

extern char** environ;

namespace {

using TClock = std::chrono::steady_clock;

struct TRun {
  bool ok = false;
  double firstFrame = 0.0;  // seconds from the start
  double exit = 0.0;
};

std::vector<std::string> ChildEnvironment(const std::string& dataFolder) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    if (std::strncmp(*entry, "XDG_DATA_HOME=", 14) != 0) env.emplace_back(*entry);
  }
  env.push_back("XDG_DATA_HOME=" + dataFolder);
  env.push_back("KV_QUIT_AFTER_FRAMES=3");
  env.push_back("KV_REPORT_FIRST_FRAME=1");
  // Frames are drawn only while the window has the focus, which no window manager
  // gives under a bare X server.
  env.push_back("KV_FORCE_FOREGROUND=1");
  if (!std::getenv("SDL_AUDIODRIVER")) env.push_back("SDL_AUDIODRIVER=dummy");
  return env;
}

// Starts the game with its standard error on a pipe and reads it to the end.
TRun RunOnce(const std::string& game, const std::vector<std::string>& env) {
  TRun run;
  const TClock::time_point start = TClock::now();
  pid_t child = 0;
  int errFd = -1;
  if (!SpawnGameReadingStderr(game, env, &child, &errFd)) return run;
  std::string seen;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(errFd, buffer, sizeof buffer);
    if (got <= 0) break;
    seen.append(buffer, static_cast<size_t>(got));
    if (run.firstFrame == 0.0 && seen.find("first frame presented") != std::string::npos) {
      run.firstFrame = std::chrono::duration<double>(TClock::now() - start).count();
    }
  }
  close(errFd);
  int status = 0;
  waitpid(child, &status, 0);
  run.exit = std::chrono::duration<double>(TClock::now() - start).count();
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && run.firstFrame > 0.0;
  return run;
}

void BM_StartToFirstFrameAndExit(benchmark::State& state) {
  const char* overridden = std::getenv("KV_GAME");
  const std::string game = overridden ? overridden : KV_GAME_PATH;
  char folderTemplate[] = "/tmp/kv_start_up_XXXXXX";
  const char* folder = mkdtemp(folderTemplate);
  if (!folder) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::vector<std::string> env = ChildEnvironment(folder);
  double firstFrames = 0.0, exits = 0.0;
  int64_t runs = 0;
  for (auto _ : state) {
    const TRun run = RunOnce(game, env);
    if (!run.ok) {
      state.SkipWithError("the game did not show a frame and exit cleanly");
      break;
    }
    state.SetIterationTime(run.exit);
    firstFrames += run.firstFrame;
    exits += run.exit;
    ++runs;
  }
  std::filesystem::remove_all(folder);
  if (runs == 0) return;
  state.counters["first_frame_ms"] = firstFrames * 1000.0 / static_cast<double>(runs);
  state.counters["exit_ms"] = exits * 1000.0 / static_cast<double>(runs);
}
BENCHMARK(BM_StartToFirstFrameAndExit)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
