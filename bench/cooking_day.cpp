// One frame (Update + Draw) of Joe's busiest day: three cells with orders, the whole table,
// coin flights and money labels in the air, and the compass, the magnifier and the
// spectacles running (each started again when it ends).

#include <benchmark/benchmark.h>

#include "bench/bench_day.h"
#include "bench/busy_day.h"
#include "game/level/game.h"
#include "game/level/place.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using bench_busy_day::KeepBusy;

void BM_BusyCookingDayFrame(benchmark::State& state) {
  CBenchDayHost host;
  host.tile.caption = "Day 3";
  CGame game;
  game.LoadLevel("joe", &host);
  game.StartLevel(2, 0, 100000, 60);
  game.GetOrderManager().RefillOrders();
  for (float t = 0.0f; t < 3.0f; t += 0.02f) game.Update(0.02f);  // the cells take their orders
  CPlace* coinPlace = game.FindPlace("coin_left");
  if (!coinPlace || !coinPlace->GetIngredient() || game.GetOrderManager().CountBusyCells() < 3) {
    state.SkipWithError("Joe's day is not busy");
    return;
  }
  CIngridient& coin = *coinPlace->GetIngredient();
  auto frame = [&] {
    KeepBusy(game, coin);
    game.Update(kFrame);
    game.Draw();
    game.DrawOver();
    WaitForGpu();
  };
  for (int i = 0; i < 30; ++i) frame();  // the effects' files and pictures loaded once
  for (auto _ : state) frame();
  state.counters["busy_cells"] = float(game.GetOrderManager().CountBusyCells());
  state.counters["effects"] = float(game.GetEffects().Size());
}
BENCHMARK(BM_BusyCookingDayFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunDayBenchmarks(argc, argv); }
