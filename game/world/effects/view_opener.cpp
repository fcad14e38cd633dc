#include "game/world/effects/view_opener.h"

#include "game/world/script/quest_host.h"
#include "game/world/view.h"

bool CViewOpener::pending_ = false;

CViewOpener::CViewOpener(CQuestHost* quest, CView* view) : quest_(quest), view_(view) { pending_ = true; }

CViewOpener::~CViewOpener() { pending_ = false; }

void CViewOpener::Update(float) {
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
