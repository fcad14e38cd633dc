#include "game/quest/build.h"

#include "game/quest/panel/build_panel.h"
#include "game/world/build_view.h"
#include "game/world/entity.h"
#include "platform/runtime/log.h"

CBuild::~CBuild() { BeginTeardown(); }

void CBuild::CheckTask(std::string taskId) {
  if (testFlag_) return;
  checkedTasks_.push_back(taskId);
}

void CBuild::Switch(const std::string& mode) {
  if (mode != "quest") return;
  if (auto* view = CastByTag<CBuildView>(GetCurrentView())) view->Fade(false);
}

// Until the build mode has its rise effects: the object shows, and a glow it had fades.
void CBuild::ShowEffect(const std::string& id, const std::string& name) {
  auto* entity = CastByTag<CDrawableEntity>(FindEntity(id));
  if (!entity) return;
  entity->SetDraw(true);
  auto* full = CastByTag<CEntity>(entity);
  if (full && full->GetAnimator() && full->GetAnimator()->GetAnimation("hide")) full->PlayAnimation("hide");
}

void CBuild::ShowNoMoney() {
  ++noMoneyCount_;
  LogInfo("Build '%s': not enough money", GetName().c_str());
}

bool CBuild::SetPanelTasks(CTaskManager* tasks) {
  tasks_ = tasks;
  if (auto* panel = CastByTag<CBuildPanel>(GetPanel())) panel->AttachTaskManager(tasks);
  return true;
}
