// One mouse move over a busy quest view: 200 entities that react to the cursor (each
// with a cursor of its own, 50 of them glowing) in the demo room; the move walks the
// mouse-over list from the top, fades glows in and out and picks the cursor. The cursor
// sweeps the room along a row of points. Reports the time per move.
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

constexpr int kHoverable = 200;
constexpr int kGlowing = 50;

std::unique_ptr<CQuestHost> BuildRoom() {
  TXmlNode quest("QUEST");
  TXmlNode* view = quest.AddChild("VIEW");
  view->SetAttribute("name", "room");
  view->SetAttribute("type", "base");
  view->SetAttribute("tex", "back");
  for (int i = 0; i < kHoverable; ++i) {
    TXmlNode* entity = view->AddChild("ENTITY");
    entity->SetAttribute("id", i < kGlowing ? std::string("lamp") : "cup" + std::to_string(i));
    entity->SetAttribute("defModel", i < kGlowing ? "lamp" : "cup");
    entity->SetAttribute("cursor", "hand");
    if (i < kGlowing) entity->SetAttribute("glow_effect", "true");
  }
  const std::vector<uint8_t> bytes = quest.CopyOut();
  TXmlNode element;
  element.Attach(bytes.data(), bytes.size());
  auto host = std::make_unique<CQuestHost>("uncle");
  host->LoadQuestElement(element);
  int i = 0;
  for (CBaseEntity* entity : host->GetCurrentView()->Entities()) {
    if (auto* e = CastByTag<CEntity>(entity)) e->MoveCentreTo(40.0f + (i % 20) * 48.0f, 60.0f + (i / 20) * 64.0f);
    ++i;
  }
  host->UpdateTree(0.02f);
  return host;
}

struct TBench {
  TRenderDevice* device = nullptr;
  std::unique_ptr<CQuestHost> room;
};
TBench* g_bench = nullptr;

TBench& Bench() {
  if (g_bench) return *g_bench;
  g_bench = new TBench;
  g_bench->device = CreateBenchDevice();
  std::filesystem::current_path(KV_BENCH_SOURCE_DIR);
  AudioSetManualMixing(true);
  CreateAssetManager();
  g_bench->room = BuildRoom();
  return *g_bench;
}

void BM_ViewMouseMove(benchmark::State& state) {
  TBench& bench = Bench();
  CView* view = bench.room->GetCurrentView();
  int step = 0;
  for (auto _ : state) {
    // Across the rows of entities, three pixels a move.
    const TPoint at((step * 3) % 1000, 60 + ((step * 3) / 1000 % 10) * 64);
    view->OnMouseMove(at);
    ++step;
  }
  state.counters["mouse_over_entities"] = static_cast<double>(view->MouseOverEntities().size());
}

}  // namespace

BENCHMARK(BM_ViewMouseMove)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (g_bench) {
    g_bench->room.reset();
    ShutdownAssetManager();
    g_bench->device->Destroy();
    delete g_bench;
  }
  benchmark::Shutdown();
  return 0;
}
