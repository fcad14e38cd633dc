// How the host puts views on screen: base views in place of each other, child views in
// the view frame, and the hint's arrow toward the next view.

#include "game/world/effects/beauty_hint.h"
#include "game/world/effects/view_arrow.h"
#include "game/world/effects/view_opener.h"
#include "game/world/script/quest_host.h"
#include "game/world/view.h"
#include "game/world/view_back.h"
#include "game/world/view_tree.h"
#include "ui/cursors.h"
#include "ui/window_manager.h"

CViewBack* CQuestHost::GetViewBack() {
  if (!viewBack_) viewBack_ = std::make_unique<CViewBack>(this);
  return viewBack_.get();
}

void CQuestHost::SwitchView(const std::string& name) {
  CView* view = GetView(name);
  if (!view) return;
  if (view->GetViewType() == "base") {
    // The view on screen is closed and opened again too, so its hooks run.
    if (currentView_) currentView_->OnClose();
    ShowView(view);
    view->OnOpen();
    // The cursor is the new scene's at once (the old scene's exit arrow would otherwise
    // stay until the pointer moves). The view judges hover by the point before the
    // move, so the pointer is shown to it twice: the second judges where it is now.
    int x = 0, y = 0;
    GetCursorPosition(&x, &y);
    const TRect& placed = view->GetAbsRect();
    for (int look = 0; look < 2; ++look) view->OnMouseMove(TPoint(x - placed.left, y - placed.top));
    if (childView_ && viewBack_ && viewBack_->GetParent() == this) viewBack_->BringToFront();
  } else if (view->GetViewType() == "child") {
    OpenChildView(view);
  }
  if (questPanel_ && questPanel_->GetParent() == this) questPanel_->BringToFront();
  // The question mark belongs to the scene that was on screen.
  if (CBeautyHint* hint = CBeautyHint::Current()) {
    hint->Stop(nullptr);
    hint->Update(0.0f);
  }
}

// A child view opens only over a quest the player sees, and one at a time: a second
// waits for the frame to close the first. One that does not open changes nothing here.
void CQuestHost::OpenChildView(CView* view) {
  TWindow* top = GetTopWindow();
  if (top && top != this) return;
  if (childView_) {
    if (CViewOpener::IsPending() || view == childView_) return;
    GetViewBack()->Hide();
    AddEffect(new CViewOpener(this, view));
    return;
  }
  childView_ = view;
  CViewBack* frame = GetViewBack();
  AddChild(frame);
  frame->SetCaptions(view);
  frame->Show();
}

void CQuestHost::CloseView(std::string name) {
  if (testFlag_) return;
  if (childView_ && childView_->GetName() == name && viewBack_) viewBack_->Hide();
}

void CQuestHost::RemoveViewBack() {
  if (viewBack_ && viewBack_->GetParent() == this) RemoveChild(viewBack_.get());
  childView_ = nullptr;
}

bool CQuestHost::ShowHintArrow() {
  CView* view = childView_ ? childView_ : currentView_;
  if (!view || CViewArrow::Current()) return false;
  // The searches run the views' hooks only to learn their answers.
  const bool wasTesting = testFlag_;
  testFlag_ = true;
  ShowArrowToNextView(*this, *view, {});
  testFlag_ = wasTesting;
  return false;
}
