// Joe's restaurant in build mode, from the repository's content: one frame (update and
// draw of every window) with the build panel and the tools panel open, and a save of the
// build followed by a fresh build loading that save.
//
// Run with SDL_VIDEODRIVER=offscreen (or a display) in a Release build.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "bench/bench_day.h"
#include "engine/app/engine_main.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "game/quest/build.h"
#include "game/quest/build_tools.h"
#include "game/world/panel.h"
#include "ui/window_manager.h"

namespace {

constexpr float kFrameStep = 1.0f / 60.0f;

struct TBuildBench {
  TSettings settings;
  TSettings* previousSettings = nullptr;
  CBuild* build = nullptr;  // held by the window manager
};
TBuildBench* g_bench = nullptr;

void UpdateAndDrawWindows(TRenderDevice& device) {
  TWindow* windows = GetWindowManager();
  windows->UpdateTree(kFrameStep);
  device.Clear(0xFF000000u);
  windows->DrawTree();
}

// Joe's build entered as a returning player (no welcome), its tools unlocked and slid in.
TBuildBench& Bench() {
  if (g_bench) return *g_bench;
  // The profile (read by the settings store, written by the save) stays out of the player's.
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "kv_bench_build_frame";
  setenv("KV_DATA_DIR", data.c_str(), 1);
  g_bench = new TBuildBench;
  g_bench->previousSettings = ReplaceSettingsStore(&g_bench->settings);
  StartGameProgress(g_bench->settings);
  g_bench->settings.SetUserString("joe_visted", "1");
  auto* build = new CBuild;
  build->SetRect(TRect(0, 0, 1024, 768));
  build->LoadBuild("joe");
  OpenWindow(build);
  build->EnterLocation();
  build->UnlockTools();
  build->ShowTools();
  TRenderDevice& device = *GetRenderDevice();
  for (int frame = 0; frame < 120; ++frame) UpdateAndDrawWindows(device);
  g_bench->build = build;
  return *g_bench;
}

// The windows go without a save; the profile lived in a temporary folder.
void EndBench() {
  if (!g_bench) return;
  DiscardWindows();
  ResetBuildTools();
  EndGameProgress();
  ReplaceSettingsStore(g_bench->previousSettings);
  delete g_bench;
  g_bench = nullptr;
}

void BM_BuildFrameWithPanelsAndTools(benchmark::State& state) {
  TBuildBench& bench = Bench();
  IPanel* tools = GetSharedToolsPanel();
  if (!tools || !tools->IsShown() || !bench.build->GetPanel() || !bench.build->GetPanel()->IsShown()) {
    state.SkipWithError("the build panel or the tools panel is not open");
    return;
  }
  TRenderDevice& device = *GetRenderDevice();
  for (auto _ : state) {
    UpdateAndDrawWindows(device);
    WaitForGpu();
  }
}
BENCHMARK(BM_BuildFrameWithPanelsAndTools)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

void BM_SaveAndLoadTheBuild(benchmark::State& state) {
  TBuildBench& bench = Bench();
  std::vector<uint8_t> saved;
  for (auto _ : state) {
    bench.build->SaveQuest();
    auto* copy = new CBuild;
    copy->LoadBuild("joe");
    benchmark::DoNotOptimize(copy->GetCurrentView());
    delete copy;
  }
  bench.settings.GetUserBinary("joe_save", saved);
  state.counters["save_bytes"] = static_cast<double>(saved.size());
}
BENCHMARK(BM_SaveAndLoadTheBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunDayBenchmarks(argc, argv, EndBench); }
