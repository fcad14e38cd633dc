// The cell-model entities of a quest room: 100 of them (30 swaying trees, each rocking
// a rotatable apple and leaf on its branches, 30 plants, 30 running shine rays and 10
// dirty windows with their star shine), one frame each updated, then updated and drawn
// at 1024×768; and one 300-pixel brush stroke across a dirty window (a 16 × 16 grid,
// radius 28), the window made dirty again between strokes. Reports the time per frame
// and per entity, and per stroke.
//
// Run with SDL_VIDEODRIVER=offscreen (or a display) in a Release build.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "anim/models/layered_cleaner.h"
#include "bench/bench_room.h"
#include "game/world/clean_entity.h"
#include "game/world/plant_entities.h"
#include "game/world/tree_entity.h"

namespace {

constexpr int kTrees = 30, kPlants = 30, kShines = 30, kWindows = 10;
constexpr int kAnimated = kTrees + kPlants + kShines + kWindows;
constexpr int kStrokeLength = 300;

constexpr char kWindowCheck[] = R"(function Check(tool)
  if tool == 'brush' then
    return 'true'
  end
  return 'false'
end)";

constexpr char kBrushPick[] = R"(function Pick()
  CatchObj(myId)
  return 'true'
end)";

TXmlNode* AddNamed(TXmlNode& view, const char* keyword, const std::string& id, const char* picture) {
  TXmlNode* entity = view.AddChild(keyword);
  entity->SetAttribute("id", id);
  entity->SetAttribute("defModel", picture);
  return entity;
}

// The demo room's pictures: "tree" with "effects/uncle_tree.xml" (its points "apple.h"
// and "bird.h"), "apple", "leaf", "plant", "shine_ray", "window_dirt" and "brush".
void AddEntities(TXmlNode& view) {
  for (int i = 0; i < kTrees; ++i) {
    const std::string n = std::to_string(i);
    TXmlNode* tree = AddNamed(view, "TREE", "tree" + n, "tree");
    tree->SetAttribute("script", "effects/uncle_tree.xml");
    for (const auto& [id, handle] : {std::pair{"apple", "apple"}, std::pair{"leaf", "bird"}}) {
      TXmlNode* handler = tree->AddChild("ENTITY");  // written before the next child starts
      handler->SetAttribute("id", id + n);
      handler->SetAttribute("handler", handle);
    }
  }
  for (int i = 0; i < kTrees; ++i) {
    AddNamed(view, "ROTABLE", "apple" + std::to_string(i), "apple");
    AddNamed(view, "ROTABLE", "leaf" + std::to_string(i), "leaf");
  }
  for (int i = 0; i < kPlants; ++i) {
    TXmlNode* plant = AddNamed(view, "PLANT", "plant" + std::to_string(i), "plant");
    plant->SetAttribute("cells_x", 2);
    plant->SetAttribute("cells_y", 8);
  }
  for (int i = 0; i < kShines; ++i) {
    TXmlNode* shine = AddNamed(view, "SHINE", "shine" + std::to_string(i), "shine_ray");
    shine->SetAttribute("cells_x", 10);
    shine->SetAttribute("cells_y", 3);
    shine->SetAttribute("go", "true");
  }
  for (int i = 0; i < kWindows; ++i) {
    TXmlNode* window = AddNamed(view, "CLEANER", "window" + std::to_string(i), "window_dirt");
    for (const char* key : {"active", "staged"}) window->SetAttribute(key, "true");
    window->SetAttribute("task_trans", 128);
    window->SetAttribute("mode", "circle");
    window->SetAttribute("radius", 28);
    window->SetAttribute("cells_x", 16);
    window->SetAttribute("cells_y", 16);
    window->AddChild("SCRIPT")->SetContent(kWindowCheck);
  }
  TXmlNode* brush = AddNamed(view, "ENTITY", "brush", "brush");
  brush->SetAttribute("type", 2);
  brush->AddChild("SCRIPT")->SetContent(kBrushPick);
}

// How many of the room's entities are cell-model entities of the four kinds; a picture
// missing from the atlas would make a plain entity instead.
int CountAnimated(CView& view) {
  int count = 0;
  for (CBaseEntity* entity : view.Entities())
    count += CastByTag<CTree>(entity) || CastByTag<CGreen>(entity) || CastByTag<CShine>(entity) ||
             CastByTag<CCleanEntity>(entity);
  return count;
}

TRoomBench* g_bench = nullptr;

TRoomBench& Bench() {
  if (g_bench) return *g_bench;
  g_bench = new TRoomBench;
  StartRoomBench(*g_bench, AddEntities, {16, 62.0f, 60.0f});
  if (const int animated = CountAnimated(*g_bench->room->GetCurrentView()); animated != kAnimated) {
    std::fprintf(stderr, "the room holds %d animated entities, not %d\n", animated, kAnimated);
    std::exit(1);
  }
  g_bench->room->UpdateTree(1.0f / 60.0f);  // the trees link their handlers
  return *g_bench;
}

void BM_AnimatedEntitiesUpdate(benchmark::State& state) {
  TRoomBench& bench = Bench();
  for (auto _ : state) bench.room->UpdateTree(1.0f / 60.0f);
  state.counters["per_entity"] = benchmark::Counter(
      static_cast<double>(kAnimated), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_AnimatedEntitiesFrame(benchmark::State& state) {
  TRoomBench& bench = Bench();
  for (auto _ : state) {
    bench.room->UpdateTree(1.0f / 60.0f);
    bench.device->Clear(0xFF000000u);
    bench.room->DrawTree();
    WaitForGpu();
  }
  state.counters["per_entity"] = benchmark::Counter(
      static_cast<double>(kAnimated), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The brush in the hand and the button down (pressed where nothing lies), then strokes
// through the first window's centre, from 150 pixels left of it to 150 right.
void BM_BrushStroke(benchmark::State& state) {
  TRoomBench& bench = Bench();
  CView* view = bench.room->GetCurrentView();
  auto* window = CastByTag<CCleanEntity>(bench.room->FindEntity("window0"));
  if (!window || !window->GetTypedModel()) {
    state.SkipWithError("no window0");
    return;
  }
  bench.room->CatchObj("brush");
  view->OnMouseDown(TPoint(1020, 764));
  if (!bench.room->GetHand() || !view->IsButtonDown()) {
    state.SkipWithError("the brush is not in the hand");
    return;
  }
  CLayeredCleaner* surface = window->GetTypedModel();
  const TPoint centre = window->GetEntityPartPos();
  const TPoint from(centre.x - kStrokeLength / 2, centre.y), to(centre.x + kStrokeLength / 2, centre.y);
  for (auto _ : state) {
    state.PauseTiming();
    surface->ResetPoints();
    state.ResumeTiming();
    window->CleanStroke(from, to);
  }
  state.counters["cleaned"] = window->GetTotalProgress();
}

}  // namespace

BENCHMARK(BM_AnimatedEntitiesUpdate)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_AnimatedEntitiesFrame)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_BrushStroke)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv) { return RunRoomBenchmarks(argc, argv, g_bench); }
