// Cost of the map script's SetValue on a location that already keeps 10, 1,000 and
// 10,000 values: a store changes one value, whatever the number of others.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_windows.h"
#include "game/screens/map/game_map.h"
#include "game/screens/map/map_location.h"

namespace {

CGameMap* BuildDemoMap() {
  auto* map = new CGameMap;
  map->SetMap("brooklin", 0);
  map->LoadMapFile();
  while (map->LoadStage()) {
  }
  return map;
}

void BM_MapLocationSetValue(benchmark::State& state) {
  CGameMap* map = BuildDemoMap();
  if (!map->FindElement("joe")) {
    state.SkipWithError("the demo map has no location 'joe'");
    delete map;
    return;
  }
  const int keys = static_cast<int>(state.range(0));
  for (int k = 0; k < keys; ++k) map->SetValue("joe", "key_" + std::to_string(k), "v");
  const std::string key = "key_" + std::to_string(keys / 2);
  const std::string values[] = {"first", "second"};
  int turn = 0;
  for (auto _ : state) {
    map->SetValue("joe", key, values[turn]);
    turn ^= 1;
  }
  state.counters["keys"] = keys;
  delete map;
}
BENCHMARK(BM_MapLocationSetValue)->Arg(10)->Arg(1000)->Arg(10000);

}  // namespace

int main(int argc, char** argv) { return RunWindowBenchmarks(argc, argv); }
