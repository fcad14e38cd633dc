#include "game/quest/panel/build_panel.h"

#include <cstdio>

#include "anim/core/animation.h"
#include "anim/models/text_model.h"
#include "engine/settings/game_progress.h"
#include "game/quest/panel/build_content.h"
#include "game/quest/panel/hint_button2.h"
#include "game/quest/tasks/task_manager.h"
#include "game/world/script/quest_host.h"
#include "ui/buttons/button.h"

CBuildPanel::CBuildPanel(CQuestHost* quest)
    : CQuestPanel(quest, "images/panel.png"), money_(std::make_unique<CAnimator>()) {
  money_->SetTexturePool(quest->GetPool());
  money_->Load("effects/panel_money.xml", false);
  if (auto* pos = CastByTag<CVectorHandle>(money_->GetHandle("pos.h"))) {
    const TVec2 at = pos->GetValue();
    pos->SetValue(TVec2(at.x, at.y + 50.0f));
  }
  money_->Update(0.0f);

  auto toggle = std::make_unique<CButton<IPanel>>(quest->GetPool(), this, "switch", "switch");
  toggle->SetPos(913.0f, 72.0f);
  toggle->SetHandler(&IPanel::OnCommand);
  toggle->Update(0.0f);
  AddButton(std::move(toggle));
  AddHintButton(quest, true);
  shown_ = true;
  CBuildPanel::Update(0.0f);
}

CBuildPanel::~CBuildPanel() { SetContent(nullptr); }

void CBuildPanel::AttachTaskManager(CTaskManager* manager) {
  taskManager_ = manager;
  SetContent(manager ? manager->GetTaskListPanel() : nullptr);
}

void CBuildPanel::Draw() {
  IPanel::Draw();
  if (taskManager_) taskManager_->DrawTasks();
  money_->Draw();
}

void CBuildPanel::Update(float dt) {
  IPanel::Update(dt);
  // The amount shown is kept as a number: the text is made again only when it changes.
  const TGameProgress* progress = GetGameProgress();
  const auto money = static_cast<int32_t>(progress ? progress->mMoney : 0.0f);
  if (!moneyShown_ || money != shownMoney_) {
    char text[32];
    std::snprintf(text, sizeof(text), "<b>%d</b>", money);
    for (const char* name : {"money", "money_red"})
      if (auto* model = CastByTag<CText>(money_->GetModel(name))) model->SetText(text);
    shownMoney_ = money;
    moneyShown_ = true;
  }
  money_->Update(dt);
}

void CBuildPanel::ShowNoMoney() {
  CAnimator::CAnim* current = money_->GetCurrentAnimation();
  if (current && current->IsPlaying()) return;
  money_->SetAnimation("no_money");
}
