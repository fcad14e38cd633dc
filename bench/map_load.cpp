// Building the demo city's map as its loader does: the map file, the content (atlas,
// pictures, markers, script), then one step per restaurant (its build window, its
// cooking days and its day tiles). Prints the longest step and the total of one build.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "bench/bench_windows.h"
#include "game/screens/map/game_map.h"

namespace {

using TClock = std::chrono::steady_clock;

double Milliseconds(TClock::time_point from, TClock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// One build, step by step; the longest step's name and time, and the total.
void BuildOnce(std::string* longestName, double* longest, double* total) {
  *longest = 0.0;
  const TClock::time_point start = TClock::now();
  auto* map = new CGameMap;
  map->SetMap("brooklin", 0);
  TClock::time_point before = TClock::now();
  map->LoadMapFile();
  TClock::time_point after = TClock::now();
  *longest = Milliseconds(before, after);
  *longestName = "file";
  for (int step = 0;; ++step) {
    before = TClock::now();
    const bool more = map->LoadStage();
    after = TClock::now();
    if (Milliseconds(before, after) > *longest) {
      *longest = Milliseconds(before, after);
      *longestName = step == 0 ? "content" : "restaurant " + std::to_string(step);
    }
    if (!more) break;
  }
  *total = Milliseconds(start, TClock::now());
  delete map;
}

void BM_BuildTheDemoMap(benchmark::State& state) {
  for (auto _ : state) {
    std::string name;
    double longest = 0.0, total = 0.0;
    BuildOnce(&name, &longest, &total);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_BuildTheDemoMap)->Unit(benchmark::kMillisecond);

void PrintOneBuild() {
  std::string name;
  double longest = 0.0, total = 0.0;
  BuildOnce(&name, &longest, &total);
  std::printf("map build: longest step %s %.2f ms, total %.2f ms\n", name.c_str(), longest, total);
}

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv, PrintOneBuild); }
