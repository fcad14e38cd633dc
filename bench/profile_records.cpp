// Cost of writing and reading a profile section's .set records in memory (the disk
// flush of a real save is not included): N listed texts, ints and their backups, as a
// long-played profile holds them.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/settings/set_file.h"

namespace {

TSettings::TSection MakeProfile(int values) {
  TSettings::TSection section;
  for (int i = 0; i < values; ++i) {
    std::string key = "quest_" + std::to_string(i);
    section.strings[key] = "state_" + std::to_string(i % 7);
    section.strings[key + "_backup"] = "state_" + std::to_string(i % 5);
    section.ints["count_" + std::to_string(i)] = i;
  }
  return section;
}

void BM_WriteProfileRecords(benchmark::State& state) {
  TSettings::TSection section = MakeProfile(static_cast<int>(state.range(0)));
  size_t bytes = 0;
  for (auto _ : state) {
    std::string out = WriteSetRecords(section);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteProfileRecords)->Arg(100)->Arg(2000);

void BM_ReadProfileRecords(benchmark::State& state) {
  std::string file = WriteSetRecords(MakeProfile(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    TSettings::TSection section;
    ReadSetRecords(file, section, "bench.set");
    benchmark::DoNotOptimize(section.strings.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadProfileRecords)->Arg(100)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
