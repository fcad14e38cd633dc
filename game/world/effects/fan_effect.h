#pragma once
// The fan: its blurred blades take turns fading in and out while it runs, with its loop
// sound playing; once its plug ("vilka") says "fan_off" it winds down blade by blade
// and stands still with one blade showing. It also ends when the quest closes its child
// view.

#include <vector>

#include "engine/safe/safe_pointer.h"
#include "game/world/effects/base_effect.h"

class CPlaySndEffect;
class CQuestHost;

class CFanEffect : public CBaseEffect {
 public:
  KV_CLASS_TAG(CFanEffect, CBaseEffect)

  struct TBlade {
    enum Phase : int { kIdle = 0, kFadingIn = 1, kShown = 2, kFadingOut = 3 };
    CEntity* object = nullptr;
    int phase = kIdle;
    float time = 0.0f;
  };

  explicit CFanEffect(CQuestHost* quest);
  // Ends the loop sound if the fan still holds it.
  ~CFanEffect() override;

  void Update(float dt) override;

  bool IsRunning() const { return running_; }
  CPlaySndEffect* GetLoopSound() const;

 private:
  static void StepBlade(TBlade& blade, float dt, float interval);
  // Moves to the next record of the list (after the last, back to the first) and starts it.
  static void NextBlade(std::vector<TBlade>& list, size_t& current);
  void HideBlurredBlades();
  void StopLoop();

  CQuestHost* quest_;
  std::vector<TBlade> blades_;
  std::vector<TBlade> blurredBlades_;
  size_t blade_ = 0;
  size_t blurredBlade_ = 0;
  float interval_ = 0.02f;
  float time_ = 0.0f;
  bool running_ = true;
  bool blurHidden_ = false;
  bool loopPlaying_ = false;
  CEntity* plug_ = nullptr;
  // The loop lives in the quest's list, which may delete it before the fan.
  TSafePointer<CBaseEffect*> loop_;
};
