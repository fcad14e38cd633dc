// Opening a cooking day: a new screen (with its cook panel), LoadLevel of Joe's level
// from the repository's content and StartLevel of its first day. Each run makes a fresh
// screen, so its textures are loaded again through the screen's own pool.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/bench_device.h"
#include "engine/assets/asset_manager.h"
#include "engine/text/font_manager.h"
#include "game/level/game.h"
#include "platform/audio/audio.h"

namespace {

class CBenchDayHost : public IDayHost {
 public:
  std::string GetLocationName() const override { return "joe"; }
  TDayTile* GetSelectedTile() override { return &tile; }
  void LevelPlayed(bool) override {}
  void SwitchBack(CGame*) override {}
  void SkipTutorial() override {}
  TDayTile tile;
};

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

int main(int argc, char** argv) {
  TRenderDevice* device = CreateBenchDevice();
  std::filesystem::current_path(KV_BENCH_SOURCE_DIR);
  AudioSetManualMixing(true);
  CreateAssetManager();
  CreateFontManager();
  gFontManager->LoadFonts("assets/fonts");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  DestroyFontManager();
  ShutdownAssetManager();
  if (device) device->Destroy();
  return 0;
}
