// Opening a cooking day: a new screen (with its cook panel), LoadLevel of Joe's level
// from the repository's content and StartLevel of its first day. Each run makes a fresh
// screen, so its textures are loaded again through the screen's own pool.

#include <benchmark/benchmark.h>

#include "bench/bench_day.h"
#include "game/level/game.h"

namespace {

void BM_LoadAndStartJoesDay(benchmark::State& state) {
  CBenchDayHost host;
  host.tile.caption = "Day 1";
  for (auto _ : state) {
    CGame game;
    game.LoadLevel("joe", &host);
    game.StartLevel(0, 0, 150, 10);
    benchmark::DoNotOptimize(game.GetTableObjects().size());
  }
}
BENCHMARK(BM_LoadAndStartJoesDay)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunDayBenchmarks(argc, argv); }
