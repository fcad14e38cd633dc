// Cost of one hook call from C++ with two string arguments, and of one host function
// called from Lua.
#include <benchmark/benchmark.h>

#include "ui/script/script_binding.h"
#include "ui/script/script_pool.h"

namespace {

class TBenchHost {
 public:
  std::string Combine(std::string a, std::string b) {
    ++calls;
    // On equal lengths the second string wins. For 'tomato' (6) and 'table_3' (7) it returns
    // 'table_3'.
    return a.size() > b.size() ? a : b;
  }
  long calls = 0;
};

void HookFromHost(benchmark::State& state) {
  TScriptPool pool(2, "bench");
  pool.Load("function OnPut(item, place) if item == place then return 'true' end return 'false' end");
  for (auto _ : state) {
    // The two strings differ, so the hook's comparison fails and each call takes the path that
    // returns 'false'.
    pool.PushArg("tomato");
    pool.PushArg("table_3");
    benchmark::DoNotOptimize(pool.CallFunction("OnPut", true));
  }
}
BENCHMARK(HookFromHost);

void HostFunctionFromLua(benchmark::State& state) {
  TBenchHost host;
  TScriptPool pool(1, "bench");
  RegisterScriptFunction(pool, "Combine", &host, &TBenchHost::Combine);
  // Must equal the loop bound written inside the Lua text below. If only one changes, the reported
  // rate per host call is wrong.
  constexpr int kCallsPerHook = 1000;
  pool.Load("function Loop() for i = 1, 1000 do Combine('tomato', 'table_3') end end");
  for (auto _ : state) pool.CallFunction("Loop", false);
  state.SetItemsProcessed(state.iterations() * kCallsPerHook);
}
BENCHMARK(HostFunctionFromLua);

}  // namespace

BENCHMARK_MAIN();
