#pragma once
// The question mark over an object of the build view that still needs the player's
// care. One at most; a click on its object while it shows asks the object what it
// needs and answers with a message bubble.

#include "engine/math/rect.h"
#include "engine/safe/safe_pointer.h"
#include "game/world/movers/script_mover.h"

class CEntity;

// No class tag of its own: it answers as a script mover.
class CBeautyHint : public CScriptMover {
 public:
  explicit CBeautyHint(CEntity* entity);
  ~CBeautyHint() override;

  void Update(float dt) override;
  // "stop" when the entity is null or is the hint's object.
  void Stop(CEntity* entity);

  CEntity* GetEntity() const { return entity_.Get(); }
  static CBeautyHint* Current() { return current_; }

 private:
  TSafePointer<CEntity*> entity_;
  static CBeautyHint* current_;
};

// A click at the point while the hint shows: true when it was used for the hint (an
// entity bubble was added to the quest's effects).
bool ShowBeautyHint(CBeautyHint* hint, const TPoint& point);

// The hint text id for the object: "<quest>_<id>_<suffix>", the suffix telling what the
// object needs ("shine", "chemic", "seed", "water", or none for a clean, shining spot).
std::string BeautyHintId(CEntity& entity);
