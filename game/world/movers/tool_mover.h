#pragma once
// A tool flying back into the build's tools panel at 500 pixels a second, towards the
// panel's corner (960, 15); on arrival the panel's content list takes it.

#include "engine/safe/safe_pointer.h"
#include "game/world/movers/script_mover.h"

class CEntity;
class CQuestHost;

class CToolMover : public CScriptMover {
 public:
  KV_CLASS_TAG(CToolMover, CScriptMover)

  explicit CToolMover(CEntity* entity);
  // A tool never handed over is deleted with the flight.
  ~CToolMover() override;

  void Update(float dt) override;
  // The tools panel takes the tool; once, whether the flight ended or was cut short.
  void OnFinish() override;

  float GetFlightTime() const { return flightTime_; }
  CEntity* GetEntity() const { return entity_.Get(); }

 private:
  TSafePointer<CEntity*> entity_;
  CQuestHost* quest_ = nullptr;
  float flightTime_ = 0.0f;
  bool handedOver_ = false;
};
