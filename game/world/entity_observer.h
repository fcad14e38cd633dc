#pragma once
// A spot of a build scene (OBSERVER) that waits for the player to hold a suitable tool
// over it long enough: while the held item passes its "Check" hook and the item's
// working area overlaps it, time adds up; at its value "time" the hook "OnReady" runs
// and the build view counts this spot's care as done.

#include "game/world/entity.h"

class CEntityObserver : public CEntity {
 public:
  KV_CLASS_TAG(CEntityObserver, CEntity)

  CEntityObserver(TXmlNode& element, CView* view);

  bool OnMouseOver(const TPoint& previous, const TPoint& current) override;
  void Update(float dt) override;

  bool IsActive() const { return active_; }
  float GetAccumulated() const { return accumulated_; }

 private:
  bool active_ = false;
  float accumulated_ = 0.0f;
  float threshold_ = 0.0f;
};
