#pragma once
// The not-enough-money popup effect. So far it only counts its live instances, which
// the build's tutorial asks before it runs the "fade" switch; nothing opens one yet.

#include "game/world/effects/base_effect.h"

class CNoMoney : public CBaseEffect {
 public:
  KV_CLASS_TAG(CNoMoney, CBaseEffect)
  CNoMoney() { ++liveCount_; }
  ~CNoMoney() override { --liveCount_; }

  // Stays until its owner finishes it.
  void Update(float) override {}
  void OnFinish() override { finished_ = true; }

  static int LiveCount() { return liveCount_; }

 private:
  static inline int liveCount_ = 0;
};
