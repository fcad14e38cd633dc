// The game's start-up as a user sees it, beside the peer engine's (LÖVE, where it is
// installed) on the same machine, in pairs of runs:
//  - BM_StartUpBesideLove: each pair starts the game (KV_QUIT_AFTER_FRAMES=3) and the
//    peer's start-up app (bench/love/start_up: a 512x384 picture scaled x2 in a
//    1024x768 window for three frames), in turns which goes first. Both report their
//    first presented frame on standard error; the wall time from the spawn to it, the
//    process's CPU time then, and the whole run's wall and CPU time are taken. The
//    counters are medians over the pairs, and the medians of the per-pair ratios.
//    The game's first frame is empty (each frame presents what the previous one drew):
//    "first picture" is its second frame, the first that shows the logo.
//  - BM_StartToMenu: the game alone, from the spawn to its main menu ("Screen: main
//    menu", after the logo pictures) in wall and CPU time; then SIGTERM.
// Settings and saves go to a fresh temporary folder; a first start of a data folder
// plays the introduction film after the menu opens, which the menu's figure does not see.
//
// Run under an X server (DISPLAY set) in a Release build; without LÖVE the peer's runs
// are skipped with a message. KV_GAME overrides the game's path, KV_LOVE the peer's,
// KV_PAIRS the number of pairs (7). The machine's load average is printed with the figures.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/peer_process.h"

namespace {

std::string GamePath() {
  const char* overridden = std::getenv("KV_GAME");
  return overridden ? overridden : KV_GAME_PATH;
}

int Pairs() {
  const char* given = std::getenv("KV_PAIRS");
  const int pairs = given ? std::atoi(given) : 7;
  return pairs > 0 ? pairs : 7;
}

std::vector<std::string> GameEnvironment(const std::string& dataFolder, bool quitAfterFrames) {
  std::vector<std::string> added = {"XDG_DATA_HOME=" + dataFolder, "KV_DATA_DIR=" + dataFolder,
                                    "KV_DESKTOP_DIR=" + dataFolder, "KV_REPORT_FIRST_FRAME=1",
                                    // Frames are drawn only while the window has the focus,
                                    // which no window manager gives under a bare X server.
                                    "KV_FORCE_FOREGROUND=1"};
  if (quitAfterFrames) added.push_back("KV_QUIT_AFTER_FRAMES=3");
  if (!std::getenv("SDL_AUDIODRIVER")) added.push_back("SDL_AUDIODRIVER=dummy");
  return peer::Environment({"XDG_DATA_HOME", "KV_DATA_DIR", "KV_DESKTOP_DIR", "KV_QUIT_AFTER_FRAMES"}, added);
}

std::vector<std::string> LoveEnvironment(const std::string& dataFolder) {
  // The peer's sound library finds no device to open here, as the game's dummy driver.
  return peer::Environment({"XDG_DATA_HOME", peer::kOwnRasterizerThreads},
                          {"XDG_DATA_HOME=" + dataFolder, "ALSOFT_DRIVERS=null"});
}

struct TStartFigures {
  std::vector<double> firstFrameWall, firstFrameCpu, exitWall, exitCpu;
  void Add(const peer::TChildRun& run) {
    firstFrameWall.push_back(run.marks[0].wall);
    firstFrameCpu.push_back(run.marks[0].cpu);
    exitWall.push_back(run.wall);
    exitCpu.push_back(run.cpu);
  }
};

// A clean exit after the first mark (the first frame, or the menu).
bool Complete(const peer::TChildRun& run) { return run.exitedCleanly && run.marks[0].wall >= 0.0; }

peer::TChildRun RunGame(const std::string& folder) {
  return peer::RunChild({GamePath()}, GameEnvironment(folder, true), KV_BENCH_SOURCE_DIR,
                        {{"first frame presented"}, {"frame 2 presented"}});
}

peer::TChildRun RunLove(const std::string& love, const std::string& folder) {
  return peer::RunChild({love, peer::LoveApp("start_up")}, LoveEnvironment(folder), KV_BENCH_SOURCE_DIR,
                        {{"first frame presented"}});
}

void Report(benchmark::State& state, const char* who, const TStartFigures& figures) {
  const std::string prefix(who);
  state.counters[prefix + "_first_frame_ms"] = peer::Median(figures.firstFrameWall) * 1000.0;
  state.counters[prefix + "_first_frame_cpu_ms"] = peer::Median(figures.firstFrameCpu) * 1000.0;
  state.counters[prefix + "_exit_ms"] = peer::Median(figures.exitWall) * 1000.0;
  state.counters[prefix + "_exit_cpu_ms"] = peer::Median(figures.exitCpu) * 1000.0;
}

void BM_StartUpBesideLove(benchmark::State& state) {
  const std::string love = peer::LovePath();
  if (love.empty()) std::printf("LÖVE (love) is not installed: the peer's runs are skipped\n");
  char folderTemplate[] = "/tmp/kv_start_up_XXXXXX";
  const char* folder = mkdtemp(folderTemplate);
  if (!folder) {
    state.SkipWithError("no temporary folder");
    return;
  }
  TStartFigures game, peerFigures;
  std::vector<double> firstPicture, firstPictureCpu, wallRatio, cpuRatio, pictureWallRatio, pictureCpuRatio;
  int pair = 0;
  for (auto _ : state) {
    peer::TChildRun ours, theirs;
    const bool peerFirst = pair++ % 2 == 1;
    if (peerFirst && !love.empty()) theirs = RunLove(love, folder);
    ours = RunGame(folder);
    if (!peerFirst && !love.empty()) theirs = RunLove(love, folder);
    if (!Complete(ours)) {
      std::printf("%s\n", ours.output.c_str());
      state.SkipWithError("the game did not show its frames and exit cleanly");
      break;
    }
    state.SetIterationTime(ours.wall);
    game.Add(ours);
    const bool pictureSeen = ours.marks[1].wall >= 0.0;  // a game without the second report has none
    if (pictureSeen) {
      firstPicture.push_back(ours.marks[1].wall);
      firstPictureCpu.push_back(ours.marks[1].cpu);
    }
    if (love.empty()) continue;
    if (!Complete(theirs)) {
      std::printf("%s\n", theirs.output.c_str());
      state.SkipWithError("the peer's app did not show its frame and exit cleanly");
      break;
    }
    peerFigures.Add(theirs);
    wallRatio.push_back(ours.marks[0].wall / theirs.marks[0].wall);
    if (pictureSeen) pictureWallRatio.push_back(ours.marks[1].wall / theirs.marks[0].wall);
    if (theirs.marks[0].cpu > 0.0) {
      cpuRatio.push_back(ours.marks[0].cpu / theirs.marks[0].cpu);
      if (pictureSeen) pictureCpuRatio.push_back(ours.marks[1].cpu / theirs.marks[0].cpu);
    }
  }
  std::filesystem::remove_all(folder);
  if (game.exitWall.empty()) return;
  Report(state, "kv", game);
  state.counters["kv_first_picture_ms"] = peer::Median(firstPicture) * 1000.0;
  state.counters["kv_first_picture_cpu_ms"] = peer::Median(firstPictureCpu) * 1000.0;
  if (!peerFigures.exitWall.empty()) {
    Report(state, "love", peerFigures);
    state.counters["first_frame_wall_ratio"] = peer::Median(wallRatio);
    state.counters["first_frame_cpu_ratio"] = peer::Median(cpuRatio);
    state.counters["first_picture_wall_ratio"] = peer::Median(pictureWallRatio);
    state.counters["first_picture_cpu_ratio"] = peer::Median(pictureCpuRatio);
  }
  state.counters["load_average"] = peer::LoadAverage();
}
BENCHMARK(BM_StartUpBesideLove)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Pairs());

void BM_StartToMenu(benchmark::State& state) {
  char folderTemplate[] = "/tmp/kv_start_menu_XXXXXX";
  const char* folder = mkdtemp(folderTemplate);
  if (!folder) {
    state.SkipWithError("no temporary folder");
    return;
  }
  std::vector<double> wall, cpu;
  for (auto _ : state) {
    const peer::TChildRun run = peer::RunChild({GamePath()}, GameEnvironment(folder, false), KV_BENCH_SOURCE_DIR,
                                               {{"Screen: main menu"}}, 0);
    if (!Complete(run)) {
      std::printf("%s\n", run.output.c_str());
      state.SkipWithError("the game did not reach its menu and quit cleanly on SIGTERM");
      break;
    }
    state.SetIterationTime(run.marks[0].wall);
    wall.push_back(run.marks[0].wall);
    cpu.push_back(run.marks[0].cpu);
  }
  std::filesystem::remove_all(folder);
  if (wall.empty()) return;
  state.counters["kv_menu_ms"] = peer::Median(wall) * 1000.0;
  state.counters["kv_menu_cpu_ms"] = peer::Median(cpu) * 1000.0;
  state.counters["load_average"] = peer::LoadAverage();
}
BENCHMARK(BM_StartToMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Pairs());

}  // namespace

BENCHMARK_MAIN();
