// Resident memory of the whole program over 600 headless frames: the real start-up,
// message loop and frame pacing, with the start-up screens (the logo pictures, then the
// menu and its first-run film) and the menu music running.
// Counters: resident memory at frame 60 and at frame 600 and the growth between them, and
// the growth from frame 300 to 600, once the start-up screens have loaded what they show:
// that one is meant to stay under 10 MB. Frames 60 to 300 still load the menu's pictures
// behind the logo, and the GL driver keeps its own copy of each: measured in a Release
// build (three runs), 11 to 21 MB resident grow there, as much again in live heap blocks
// (the largest holder the software rasterizer's texture storage), and under 0.1 MB from
// frame 300 to 600. Run from the repository root with
// SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy; figures from a build without
// sanitizers (their allocators keep freed memory on purpose).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <malloc.h>

#include "engine/app/engine_main.h"
#include "game/screens/menus/start_up.h"
#include "ui/window_manager.h"

namespace {

double ResidentMegabytes() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (!status) return 0.0;
  char line[256];
  long kilobytes = 0;
  while (std::fgets(line, sizeof line, status)) {
    if (std::strncmp(line, "VmRSS:", 6) == 0) kilobytes = std::strtol(line + 6, nullptr, 10);
  }
  std::fclose(status);
  return static_cast<double>(kilobytes) / 1024.0;
}

double HeapInUseMegabytes() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

void BM_FrameLoopResidentMemory(benchmark::State& state) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "kv_bench_frame_loop";
  setenv("KV_DATA_DIR", data.c_str(), 0);
  setenv("KV_DESKTOP_DIR", data.c_str(), 0);
  InstallWindowManagerLayer();
  InstallMapGameHooks();
  double atFrame60 = 0.0, atFrame300 = 0.0, atFrame600 = 0.0, heapAt60 = 0.0, heapAt300 = 0.0, heapAt600 = 0.0;
  for (auto _ : state) {
    if (!StartProgram()) {
      state.SkipWithError("the program did not start (run from the repository root, headless)");
      return;
    }
    TFramePacer pacer = MainWindowFramePacer();
    int frames = 0;
    while (frames < 600) {
      const TLoopStep step = StepMessageLoop(pacer);
      if (step == TLoopStep::Quit) break;
      if (step != TLoopStep::Frame) continue;
      ++frames;
      if (frames == 60) {
        atFrame60 = ResidentMegabytes();
        heapAt60 = HeapInUseMegabytes();
      }
      if (frames == 300) {
        atFrame300 = ResidentMegabytes();
        heapAt300 = HeapInUseMegabytes();
      }
      if (frames == 600) {
        atFrame600 = ResidentMegabytes();
        heapAt600 = HeapInUseMegabytes();
      }
    }
    EndProgram();
    if (frames < 600) state.SkipWithError("the program quit before frame 600");
  }
  state.counters["rss_frame60_MB"] = atFrame60;
  state.counters["rss_frame600_MB"] = atFrame600;
  state.counters["growth_MB"] = atFrame600 - atFrame60;
  // The part of the growth that is live heap blocks, the rest being pages the allocator
  // or the driver keep.
  state.counters["heap_growth_MB"] = heapAt600 - heapAt60;
  // Frames 300 to 600: the menu's pictures, loaded behind the logo in the first frames,
  // are all in by then, so what grows here grows with frames.
  state.counters["growth_300_600_MB"] = atFrame600 - atFrame300;
  state.counters["heap_growth_300_600_MB"] = heapAt600 - heapAt300;
}
BENCHMARK(BM_FrameLoopResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
