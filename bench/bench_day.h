#pragma once
// The cooking-day benchmarks' set-up: the bench device, the asset manager, the fonts, the
// text table and the window layer started from the repository, and a host for Joe's days.

#include <memory>
#include <string>

#include "bench/bench_windows.h"
#include "engine/app/application.h"
#include "engine/strings/string_table.h"
#include "game/level/day_host.h"
#include "ui/window_manager.h"

class CBenchDayHost : public IDayHost {
 public:
  std::string GetLocationName() const override { return "joe"; }
  TDayTile* GetSelectedTile() override { return &tile; }
  void LevelPlayed(bool) override {}
  void SwitchBack(CGame*) override {}
  void SkipTutorial() override {}
  TDayTile tile;
};

// Starts everything, runs the registered benchmarks and shuts down again; `afterRuns`
// (when given) ends what the benchmarks started while the windows still stand.
inline int RunDayBenchmarks(int argc, char** argv, void (*afterRuns)() = nullptr) {
  TRenderDevice* device = StartBenchEngine();
  TApplication app;
  auto table = std::make_unique<TStringTable>();
  table->LoadStringsFrom("assets/strings.xml");
  app.SetStringTable(std::move(table));
  SetApplication(&app);
  InitWindows();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (afterRuns) afterRuns();
  benchmark::Shutdown();
  ShutdownWindows();
  SetApplication(nullptr);
  StopBenchEngine(device);
  return 0;
}
