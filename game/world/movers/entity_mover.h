#pragma once
// An entity flying home into a panel place: it leaves its view, flies along the path
// and is handed to the panel's content list on arrival, or at once when the quest ends
// its effects. The quest finds the carried entity by id while it flies.

#include "engine/safe/safe_pointer.h"
#include "game/world/movers/mover.h"

class CQuestHost;
class ICollectPanel;
class TWindow;

class CEntityMover : public CMover {
 public:
  KV_CLASS_TAG(CEntityMover, CMover)

  CEntityMover(CEntity* entity, const std::string& file, TWindow* panel, ICollectPanel* content);

  // An entity never handed over is deleted with the flight.
  ~CEntityMover() override;

  void Update(float dt) override;
  void OnFinish() override { HandOver(); }

  CEntity* GetEntity() const { return entity_.Get(); }
  // The quest finds the entity by id while it flies.
  CEntity* GetCarriedEntity() const override { return finished_ ? nullptr : entity_.Get(); }

 private:
  // The entity goes into its place and runs "OnPicked"; once.
  void HandOver();

  TSafePointer<CEntity*> entity_;
  CQuestHost* quest_ = nullptr;
  TSafePointer<TWindow*> panel_;
  ICollectPanel* content_ = nullptr;
  bool fromView_ = false;
};
