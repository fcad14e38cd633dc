#pragma once
// Opens a child view once the quest has closed the one it shows. At most one waits: the
// quest queues no second opener while one is pending.

#include "engine/safe/safe_pointer.h"
#include "game/world/effects/base_effect.h"

class CQuestHost;
class CView;
class TWindow;

class CViewOpener : public CBaseEffect {
 public:
  KV_CLASS_TAG(CViewOpener, CBaseEffect)

  CViewOpener(CQuestHost* quest, CView* view);
  // Clears the pending flag, also when the opener never ran.
  ~CViewOpener() override;

  void Update(float dt) override;

  static bool IsPending() { return pending_; }

 private:
  CQuestHost* quest_;
  TSafePointer<TWindow*> view_;
  static bool pending_;
};
