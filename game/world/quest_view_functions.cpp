// The quest's script functions that open views and let the player leave them.

#include "game/world/quest_host.h"
#include "game/world/view.h"

void CQuestHost::OpenView(std::string view, std::string) {
  if (testFlag_ || !GetView(view)) return;
  SwitchView(view);
}

void CQuestHost::AllowExit(std::string view, std::string flag) {
  if (testFlag_) return;
  if (CView* target = GetView(view)) target->SetFlag("allow_exit", flag == "true" ? "true" : "false");
}
