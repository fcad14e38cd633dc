#pragma once
// The object in the hand breaking into pieces over the tools panel's recycle bin: the
// pieces follow the cursor, and the object is deleted once the animation is over.

#include "engine/safe/safe_pointer.h"
#include "game/world/movers/script_mover.h"

class CEntity;
class CQuestHost;

class CHandRecycler2 : public CScriptMover {
 public:
  KV_CLASS_TAG(CHandRecycler2, CScriptMover)

  CHandRecycler2(CEntity* entity, const std::string& file, const std::string& animation);

  void Update(float dt) override;

  int32_t GetGridX() const { return gridX_; }
  int32_t GetGridY() const { return gridY_; }
  int32_t GetReserved() const { return reserved_; }

 private:
  TSafePointer<CEntity*> entity_;
  CQuestHost* quest_ = nullptr;
  int32_t gridX_ = 0, gridY_ = 0, reserved_ = 0;
};
