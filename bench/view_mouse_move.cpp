// One mouse move over a busy quest view: 200 entities that react to the cursor (each
// with a cursor of its own, 50 of them glowing) in the demo room; the move walks the
// mouse-over list from the top, fades glows in and out and picks the cursor. The cursor
// sweeps the room along a row of points. Reports the time per move.
//
// Run with SDL_VIDEODRIVER=offscreen (or a display) in a Release build.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_room.h"

namespace {

constexpr int kHoverable = 200;
constexpr int kGlowing = 50;

void AddEntities(TXmlNode& view) {
  for (int i = 0; i < kHoverable; ++i) {
    TXmlNode* entity = view.AddChild("ENTITY");
    entity->SetAttribute("id", i < kGlowing ? std::string("lamp") : "cup" + std::to_string(i));
    entity->SetAttribute("defModel", i < kGlowing ? "lamp" : "cup");
    entity->SetAttribute("cursor", "hand");
    if (i < kGlowing) entity->SetAttribute("glow_effect", "true");
  }
}

TRoomBench* g_bench = nullptr;

TRoomBench& Bench() {
  if (g_bench) return *g_bench;
  g_bench = new TRoomBench;
  StartRoomBench(*g_bench, AddEntities, {20, 48.0f, 64.0f});
  g_bench->room->UpdateTree(0.02f);
  return *g_bench;
}

void BM_ViewMouseMove(benchmark::State& state) {
  TRoomBench& bench = Bench();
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

int main(int argc, char** argv) { return RunRoomBenchmarks(argc, argv, g_bench); }
