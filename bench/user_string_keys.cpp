// Cost of SetUserString with a new key in a profile that already lists 10, 1,000 and
// 10,000 keys: listing a key costs the same however long the list is.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/settings/settings.h"

namespace {

void BM_SetUserStringNewKey(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kv-bench-keys-" + std::to_string(getpid()));
  setenv("KV_DATA_DIR", folder.c_str(), 1);
  {
    TSettings settings;
    settings.AddUser("ann");
    settings.SetCurrentUser("ann");
    settings.LoadSection("ann");
    const int keys = static_cast<int>(state.range(0));
    for (int k = 0; k < keys; ++k) settings.SetUserString("quest_value_" + std::to_string(k), "v");
    int next = keys;
    for (auto _ : state) settings.SetUserString("quest_value_" + std::to_string(next++), "v");
    state.counters["keys"] = keys;
  }
  std::filesystem::remove_all(folder);
  unsetenv("KV_DATA_DIR");
}
// A fixed count of new keys per run, so the list grows by the same amount at every size.
BENCHMARK(BM_SetUserStringNewKey)->Arg(10)->Arg(1000)->Arg(10000)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
