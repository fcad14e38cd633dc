#pragma once
// Panels for the entity actions: content lists that hold and take entities by id (the
// quest panel's task places, the tools panel's tool places), and a quest host that has
// a tools panel and star slots as the build mode has.

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/world/collect_panel.h"
#include "game/world/effects/carried_entity.h"
#include "game/world/entity.h"
#include "tests/world/scene_fixture.h"

namespace world_test {

// Holds the ids in `holds`; takes an entity whose id is in `takes` (and then keeps it,
// as a panel place does); records every call as "<call>:<id>".
class FakeCollectPanel : public ICollectPanel {
 public:
  ~FakeCollectPanel() override {
    for (CEntity* entity : kept) DeleteIfCarried(entity);
  }
  bool TakeEntity(CEntity* entity) override {
    calls.push_back("take:" + entity->GetId());
    if (!takes.count(entity->GetId())) return false;
    if (std::find(kept.begin(), kept.end(), entity) == kept.end()) kept.push_back(entity);
    return true;
  }
  bool AddEntity(CEntity* entity) override {
    calls.push_back("add:" + entity->GetId());
    return true;
  }
  bool Contains(CEntity* entity) const override { return holds.count(entity->GetId()) > 0; }
  bool Accept(CEntity* entity) override {
    calls.push_back("release:" + entity->GetId());
    kept.erase(std::remove(kept.begin(), kept.end(), entity), kept.end());
    return true;
  }
  float GetItemScale(CEntity*) const override { return 0.5f; }
  TPoint GetItemPos(CEntity*) const override { return TPoint(40, 10); }
  bool FindPlaceFor(const std::string& itemId, TPanelPlace* found) const override {
    if (!holds.count(itemId)) return false;
    *found = place;
    return true;
  }

  std::set<std::string> holds, takes;
  std::vector<std::string> calls;
  std::vector<CEntity*> kept;
  TPanelPlace place;
};

// A quest host with a tools panel (shown or not) and star slots 100 px apart.
class FakeBuildHost : public FakeQuest {
 public:
  using FakeQuest::FakeQuest;
  ~FakeBuildHost() override {
    BeginTeardown();
    Effects().DeleteAll();
  }
  TWindow* GetToolsPanel() const override { return const_cast<TWindow*>(&toolsWindow); }
  ICollectPanel* GetToolsContent() const override { return const_cast<FakeCollectPanel*>(&tools); }
  bool IsToolsPanelShown() const override { return toolsShown; }
  void SetToolsPanelShown(bool shown) override { toolsShown = shown; }
  bool GetStarSlotPos(int32_t n, TPoint* point) const override {
    *point = TPoint(100 * n, 0);
    return true;
  }
  TWindow* GetBuildPanel() const override { return const_cast<TWindow*>(&buildPanel); }
  void OnStarArrived() override { ++starsArrived; }

  FakeCollectPanel tools;
  TWindow toolsWindow;
  TWindow buildPanel;
  bool toolsShown = false;
  int starsArrived = 0;
};

}  // namespace world_test
