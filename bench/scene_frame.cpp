// One frame of a busy quest scene: 500 entities on the demo room's pictures (100 of
// them glowing, their glows fading in and out under a cursor that comes and goes every
// quarter of a second), updated and drawn at 1024×768. Reports the time per frame and
// per entity.
//
// Run with SDL_VIDEODRIVER=offscreen (or a display) in a Release build.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_room.h"
#include "engine/strings/flag_text.h"

namespace {

constexpr int kEntities = 500;
constexpr int kGlowing = 100;

// kEntities entities spread over the floor; the glowing ones are lamps (their glow
// picture is the room's "lamp_shine").
void AddEntities(TXmlNode& view) {
  const char* pictures[] = {"teapot", "painting", "lamp"};
  for (int i = 0; i < kEntities; ++i) {
    TXmlNode* entity = view.AddChild("ENTITY");
    const bool glowing = i < kGlowing;
    entity->SetAttribute("id", glowing ? std::string("lamp") : "thing" + std::to_string(i));
    if (glowing) {
      entity->SetAttribute("glow_effect", "true");
    } else {
      entity->SetAttribute("defModel", pictures[i % 3]);
    }
  }
}

struct TBench : TRoomBench {
  std::vector<CEntity*> glowing;
};
TBench* g_bench = nullptr;

TBench& Bench() {
  if (g_bench) return *g_bench;
  g_bench = new TBench;
  StartRoomBench(*g_bench, AddEntities, {25, 40.0f, 34.0f});
  for (CBaseEntity* entity : g_bench->room->GetCurrentView()->Entities())
    if (FlagFromText(entity->GetValue("glow_effect"), false)) g_bench->glowing.push_back(CastByTag<CEntity>(entity));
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
    bench.room->UpdateTree(1.0f / 60.0f);
    bench.device->Clear(0xFF000000u);
    bench.room->DrawTree();
    WaitForGpu();
    ++frame;
  }
  state.counters["per_entity"] = benchmark::Counter(
      static_cast<double>(kEntities), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv) { return RunRoomBenchmarks(argc, argv, g_bench); }
