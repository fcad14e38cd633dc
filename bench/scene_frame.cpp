// One frame of a busy quest scene: 500 entities on the demo room's pictures (100 of
// them glowing, their glows fading in and out under a cursor that comes and goes every
// quarter of a second), updated and drawn at 1024×768. Reports the time per frame and
// per entity.
//
// Run with SDL_VIDEODRIVER=offscreen (or a display) in a Release build.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_device.h"
#include "engine/assets/asset_manager.h"
#include "engine/xml/xml_node.h"
#include "game/world/entity.h"
#include "game/world/quest_host.h"
#include "game/world/view.h"
#include "platform/audio/audio.h"

namespace {

constexpr int kEntities = 500;
constexpr int kGlowing = 100;

// The demo room with kEntities entities spread over the floor; the glowing ones are
// lamps (their glow picture is the room's "lamp_shine").
std::unique_ptr<CQuestHost> BuildScene() {
  TXmlNode quest("QUEST");
  TXmlNode* view = quest.AddChild("VIEW");
  view->SetAttribute("name", "room");
  view->SetAttribute("type", "base");
  view->SetAttribute("tex", "back");
  const char* pictures[] = {"teapot", "painting", "lamp"};
  for (int i = 0; i < kEntities; ++i) {
    TXmlNode* entity = view->AddChild("ENTITY");
    const bool glowing = i < kGlowing;
    entity->SetAttribute("id", glowing ? std::string("lamp") : "thing" + std::to_string(i));
    if (glowing) {
      entity->SetAttribute("glow_effect", "true");
    } else {
      entity->SetAttribute("defModel", pictures[i % 3]);
    }
  }
  const std::vector<uint8_t> bytes = quest.CopyOut();
  TXmlNode element;
  element.Attach(bytes.data(), bytes.size());
  auto host = std::make_unique<CQuestHost>("uncle");
  host->LoadQuestElement(element);
  // Spread them: a grid over the room.
  int i = 0;
  for (CBaseEntity* entity : host->GetCurrentView()->Entities()) {
    if (auto* e = CastByTag<CEntity>(entity)) e->MoveCentreTo(40.0f + (i % 25) * 40.0f, 60.0f + (i / 25) * 34.0f);
    ++i;
  }
  return host;
}

struct TBench {
  TRenderDevice* device = nullptr;
  std::unique_ptr<CQuestHost> scene;
  std::vector<CEntity*> glowing;
};
TBench* g_bench = nullptr;

TBench& Bench() {
  if (g_bench) return *g_bench;
  g_bench = new TBench;
  g_bench->device = CreateBenchDevice();
  std::filesystem::current_path(KV_BENCH_SOURCE_DIR);
  AudioSetManualMixing(true);
  CreateAssetManager();
  g_bench->scene = BuildScene();
  for (CBaseEntity* entity : g_bench->scene->GetCurrentView()->Entities())
    if (entity->GetValue("glow_effect") == "true") g_bench->glowing.push_back(CastByTag<CEntity>(entity));
  return *g_bench;
}

void BM_SceneFrame(benchmark::State& state) {
  TBench& bench = Bench();
  int frame = 0;
  for (auto _ : state) {
    // The cursor sits on every glowing lamp for a quarter second, then leaves.
    const bool over = (frame / 15) % 2 == 0;
    for (CEntity* lamp : bench.glowing) {
      const TPoint centre = lamp->GetEntityPartPos();
      const TPoint at = over ? centre : TPoint(centre.x + 500, centre.y + 500);
      lamp->OnMouseOver(at, at);
    }
    bench.scene->UpdateTree(1.0f / 60.0f);
    bench.device->Clear(0xFF000000u);
    bench.scene->DrawTree();
    WaitForGpu();
    ++frame;
  }
  state.counters["per_entity"] = benchmark::Counter(
      static_cast<double>(kEntities), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (g_bench) {
    g_bench->scene.reset();
    ShutdownAssetManager();
    g_bench->device->Destroy();
    delete g_bench;
  }
  benchmark::Shutdown();
  return 0;
}
