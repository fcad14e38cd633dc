#include "game/quest/quest_closers.h"

#include "game/quest/left_quest.h"
#include "ui/window_manager.h"

namespace {

// Through the manager's deferred deletion whether or not the window is listed, so a
// window that someone else has closed already is still deleted only once.
void DisposeWindow(TWindow* window) {
  TWindow* parent = window->GetParent();
  if (parent && parent != GetWindowManager()) parent->RemoveChild(window);
  CloseWindow(window);
}

}  // namespace

bool SettleLeftQuest(CQuest* quest) {
  if (!MarkPlainQuestLeft(quest)) return false;
  DisposeWindow(quest);
  return true;
}
