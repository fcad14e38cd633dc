#pragma once
// Starts what the map benchmarks need (device, assets, fonts and the window manager),
// runs the registered benchmarks, then `afterRuns` (when given) while the windows still
// stand, and shuts everything down again.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/bench_device.h"
#include "engine/assets/asset_manager.h"
#include "engine/text/font_manager.h"
#include "platform/audio/audio.h"
#include "ui/window_manager.h"

// The device (null where none can be made), the demo's assets and fonts, silent audio.
inline TRenderDevice* StartBenchEngine() {
  TRenderDevice* device = CreateBenchDevice();
  std::filesystem::current_path(KV_BENCH_SOURCE_DIR);
  AudioSetManualMixing(true);
  CreateAssetManager();
  CreateFontManager();
  g_fontManager->LoadFonts("assets/fonts");
  return device;
}

inline void StopBenchEngine(TRenderDevice* device) {
  DestroyFontManager();
  ShutdownAssetManager();
  if (device) device->Destroy();
}

inline int RunWindowBenchmarks(int argc, char** argv, void (*afterRuns)() = nullptr) {
  TRenderDevice* device = StartBenchEngine();
  InitWindows();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (afterRuns) afterRuns();
  benchmark::Shutdown();
  ShutdownWindows();
  StopBenchEngine(device);
  return 0;
}
