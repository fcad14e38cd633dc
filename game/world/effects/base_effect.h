#pragma once
// Effects: short-lived, self-animating objects a screen runs over its scene. They live
// in their owner's effect list, which updates and draws them and deletes each one once
// it has raised its finished flag.

#include "engine/safe/safe_pointer.h"
#include "engine/util/class_tag.h"

class CAnimator;
class CEntity;
class TWindow;

class CBaseEffect {
 public:
  KV_CLASS_TAG_ROOT(CBaseEffect)

  CBaseEffect() = default;
  virtual ~CBaseEffect() = default;
  CBaseEffect(const CBaseEffect&) = delete;
  CBaseEffect& operator=(const CBaseEffect&) = delete;

  virtual void Draw() {}
  // The second pass the cooking day places between its table and its cook panel.
  virtual void DrawOver() {}
  // Advances by dt seconds and raises the finished flag when done.
  virtual void Update(float dt) = 0;
  // Ends at once with the final side effects; only the quest's finish-all calls it.
  virtual void OnFinish() {}
  // Begins playing; called by the creator right after appending the effect.
  virtual void Start() {}
  // Kinds that the quest's finish-all leaves running (confirmation, price labels, the
  // location character's talk) answer true.
  virtual bool IsKeptByFinishAll() const { return false; }

  // The entity the effect carries out of every scene (a flight), which the quest's
  // entity search still finds; null for the others.
  virtual CEntity* GetCarriedEntity() const { return nullptr; }
  // An effect that acts as a modal window (the purchase confirmation): the window part
  // the quest attaches as its child, and the animator that plays its "close".
  virtual TWindow* GetWindowPart() { return nullptr; }
  virtual CAnimator* GetModalAnimator() { return nullptr; }

  bool IsFinished() const { return finished_; }
  void SetFinished(bool finished = true) { finished_ = finished; }

  // Safe pointers to an effect (TSafePointer<CPlaySndEffect*> and the like) read null
  // once the list has deleted it.
  TSafePointerInterface<CBaseEffect*>& SafePointers() { return watchers_; }

 protected:
  bool finished_ = false;

 private:
  TSafePointerInterface<CBaseEffect*> watchers_;
};
