/*
 * Steps through the lamps as a small state machine: step_ selects the lamp or phase, and level_ is
 * the falling value written to the "entity.trans" handles. A lamp not found in the constructor
 * finishes the effect before it starts, so Update never works with a null lamp.
 */
#include "game/world/effects/scan_effect.h"

#include "game/world/effects/scene_objects.h"
#include "game/world/entity.h"

namespace {
constexpr int kScanLampCount = 5;
}  // namespace

CScanEffect::CScanEffect(CQuestHost* quest, const std::string& mode) : mode_(mode) {
  std::vector<std::string> missing;
  for (const char* id : {"skan5", "skan4", "skan3", "skan2", "skan1"})
    scanLamps_.push_back(FindSceneObject(quest, id, &missing));
  for (const char* id : {"stol_light4", "stol_light5", "stol_light6"})
    tableLamps_.push_back(FindSceneObject(quest, id, &missing));
  finished_ = ReportMissingSceneObjects("The scanner", missing);
}

void CScanEffect::Update(float dt) {
  if (finished_) return;
  if (step_ < kScanLampCount) {
    CEntity* lamp = scanLamps_[step_];
    // The first lamp falls from 100 and takes 0.2 seconds; the others start at 50 and take 0.1
    // each.
    level_ -= dt * 500.0f;
    SetEntityHandle(lamp, "entity.trans", level_);
    if (level_ <= 0.0f) {
      SetEntityHandle(lamp, "entity.trans", 0.0f);
      ++step_;
      level_ = step_ < kScanLampCount ? 50.0f : 1.0f;
    }
    return;
  }
  if (step_ == kScanLampCount && mode_ == "light_fade") {
    level_ -= dt * 0.5f;
    for (CEntity* lamp : tableLamps_) SetEntityHandle(lamp, "entity.trans", level_);
    if (level_ <= 0.0f) {
      for (CEntity* lamp : tableLamps_) SetEntityHandle(lamp, "entity.trans", 0.0f);
      // This step matches neither phase, so the next Update finishes without lighting the scan
      // lamps again.
      step_ = kScanLampCount + 1;
      level_ = 1.0f;
    }
    return;
  }
  if (step_ == kScanLampCount) {
    for (CEntity* lamp : scanLamps_) SetEntityHandle(lamp, "entity.trans", 1.0f);
    // Indices 3 and 4 are "skan2" and "skan1", by the order of the constructor's list.
    scanLamps_[3]->SetDraw(false);
    scanLamps_[4]->SetDraw(false);
  }
  finished_ = true;
}
