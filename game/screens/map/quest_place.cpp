// The quest place marker: a new quest window on each click while the place is open.
#include "engine/math/logical_screen.h"
#include "game/quest/quest.h"
#include "game/screens/map/game_map.h"
#include "game/screens/map/map_location.h"
#include "ui/window_manager.h"

namespace {

// A quest window that neither the window manager nor a parent holds (never opened, or
// detached by the pause menu's way to the main menu) is the place's.
void DeleteUnheldWindow(TWindow* window) {
  if (!window || window->GetParent() || IsHeldByWindowManager(window)) return;
  delete window;
}

}  // namespace

CQuestLocation::~CQuestLocation() { DeleteUnheldWindow(quest_.Get()); }

void CQuestLocation::Open() {
  auto* quest = new CQuest(this);
  quest->SetRect(kScreenRect);
  quest->LoadQuest(name_);
  quest_ = quest;
}

void CQuestLocation::Reopen() {
  DeleteUnheldWindow(quest_.Get());
  quest_ = nullptr;
  Open();
}

CQuest* CQuestLocation::GetTarget() const { return CastByTag<CQuest>(quest_.Get()); }

bool CQuestLocation::OnMouseDown(const TPoint& point) {
  if (busy_ || state_ != 1 || !HitTest(point)) return false;
  busy_ = true;
  // A window of an earlier visit that nobody took over goes first.
  DeleteUnheldWindow(quest_.Get());
  Open();
  map_->EnterLocation(this);
  return true;
}

bool CQuestLocation::OnMouseMove(const TPoint& point) {
  if (busy_) return false;
  return HoverFor(point, state_ == 1);
}
