#pragma once
// The scanner: its light runs down five lamps ("skan5" to "skan1"); in the mode
// "light_fade" the three table lamps then fade out over two seconds, otherwise the scan
// lamps stay lit with the last two hidden.

#include <string>
#include <vector>

#include "game/world/effects/base_effect.h"

class CQuestHost;

class CScanEffect : public CBaseEffect {
 public:
  KV_CLASS_TAG(CScanEffect, CBaseEffect)

  CScanEffect(CQuestHost* quest, const std::string& mode);

  void Update(float dt) override;

  int GetStep() const { return step_; }
  float GetLevel() const { return level_; }

 private:
  float level_ = 100.0f;
  std::string mode_;
  std::vector<CEntity*> scanLamps_;
  std::vector<CEntity*> tableLamps_;
  int step_ = 0;
};
