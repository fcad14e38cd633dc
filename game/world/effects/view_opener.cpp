#include "game/world/effects/view_opener.h"

#include "game/world/script/quest_host.h"
#include "game/world/view.h"

bool CViewOpener::pending_ = false;

CViewOpener::CViewOpener(CQuestHost* quest, CView* view) : quest_(quest), view_(view) { pending_ = true; }

// Deleted unopened (a finish-all, the quest's end), it still lets go of the flag, or
// every later child view was refused.
CViewOpener::~CViewOpener() { pending_ = false; }

void CViewOpener::Update(float) {
  // The view has gone: no switch to a deleted view.
  if (view_.IsNull() || !quest_) {
    finished_ = true;
    pending_ = false;
    return;
  }
  if (quest_->GetChildView()) return;
  quest_->SwitchView(view_->GetName());
  finished_ = true;
  pending_ = false;
}
