#pragma once
// The price label over an object for sale: the localised "money_template" with the
// object's price, above the object and never closer to the top of the screen than a
// quarter of its own height. It fades with its object and goes once the object is
// placed or gone; the quest's finish-all leaves it.

#include "engine/safe/safe_pointer.h"
#include "game/world/movers/script_mover.h"

class CEntity;

class CPricer : public CScriptMover {
 public:
  KV_CLASS_TAG(CPricer, CScriptMover)

  explicit CPricer(CEntity* entity);

  void Update(float dt) override;
  bool IsKeptByFinishAll() const override { return true; }

  const std::string& GetText() const { return text_; }

 private:
  TSafePointer<CEntity*> entity_;
  std::string text_;
};
