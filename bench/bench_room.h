#pragma once
// The scene benchmarks' set-up: the bench device and asset manager started once from the
// repository, and the demo quest "uncle" holding a room view of generated entities.

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "bench/bench_device.h"
#include "engine/assets/asset_manager.h"
#include "engine/xml/xml_node.h"
#include "game/world/entity.h"
#include "game/world/script/quest_host.h"
#include "game/world/view.h"
#include "platform/audio/audio.h"

struct TRoomBench {
  TRenderDevice* device = nullptr;
  std::unique_ptr<CQuestHost> room;
};

struct TRoomGrid {
  int columns;
  float dx, dy;  // from one entity's centre to the next
};

// The quest "uncle" with one base view "room" whose ENTITY children `addEntities`
// writes; the entities are placed on `grid`, row by row from (40, 60).
inline std::unique_ptr<CQuestHost> LoadBenchRoom(const std::function<void(TXmlNode& view)>& addEntities,
                                                 TRoomGrid grid) {
  TXmlNode quest("QUEST");
  TXmlNode* view = quest.AddChild("VIEW");
  view->SetAttribute("name", "room");
  view->SetAttribute("type", "base");
  view->SetAttribute("tex", "back");
  addEntities(*view);
  const std::vector<uint8_t> bytes = quest.CopyOut();
  TXmlNode element;
  element.Attach(bytes.data(), bytes.size());
  auto host = std::make_unique<CQuestHost>("uncle");
  host->LoadQuestElement(element);
  int i = 0;
  for (CBaseEntity* entity : host->GetCurrentView()->Entities()) {
    if (auto* e = CastByTag<CEntity>(entity))
      e->MoveCentreTo(40.0f + (i % grid.columns) * grid.dx, 60.0f + (i / grid.columns) * grid.dy);
    ++i;
  }
  return host;
}

// Starts the device and the asset manager (once per program) and loads the room.
inline void StartRoomBench(TRoomBench& bench, const std::function<void(TXmlNode& view)>& addEntities,
                           TRoomGrid grid) {
  bench.device = CreateBenchDevice();
  std::filesystem::current_path(KV_BENCH_SOURCE_DIR);
  AudioSetManualMixing(true);
  CreateAssetManager();
  bench.room = LoadBenchRoom(addEntities, grid);
}

inline void EndRoomBench(TRoomBench& bench) {
  bench.room.reset();
  ShutdownAssetManager();
  if (bench.device) bench.device->Destroy();
  bench.device = nullptr;
}

// The main() of a room benchmark: runs the benchmarks, then ends the room they started.
template <class TBench>
int RunRoomBenchmarks(int argc, char** argv, TBench*& bench) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (bench) {
    EndRoomBench(*bench);
    delete bench;
    bench = nullptr;
  }
  benchmark::Shutdown();
  return 0;
}
