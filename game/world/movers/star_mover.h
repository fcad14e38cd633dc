#pragma once
// An entity flying to the build's star counter: it shrinks into a 31-pixel box and
// turns once on its way, then counts as a star and is used up.

#include "engine/safe/safe_pointer.h"
#include "game/world/movers/mover.h"

class CQuestHost;

class CStarMover : public CMover {
 public:
  KV_CLASS_TAG(CStarMover, CMover)

  CStarMover(CEntity* entity, const std::string& file);

  // An entity never handed over is deleted with the flight.
  ~CStarMover() override;

  void Update(float dt) override;
  void OnFinish() override;

 private:
  // The star counts and the entity is deleted; once.
  void Arrive();

  TSafePointer<CEntity*> entity_;
  CQuestHost* quest_ = nullptr;
  bool arrived_ = false;
};
