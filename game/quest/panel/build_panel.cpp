#include "game/quest/panel/build_panel.h"

#include <cstdio>
#include <optional>

#include "anim/core/animation.h"
#include "anim/models/text_model.h"
#include "engine/math/float_math.h"
#include "engine/settings/game_progress.h"
#include "engine/util/string_util.h"
#include "game/quest/panel/build_content.h"
#include "game/quest/panel/hint_button2.h"
#include "game/quest/tasks/task_manager.h"
#include "game/world/script/quest_host.h"
#include "ui/buttons/button.h"

namespace {

// The number between the "<b>" and "</b>" of the counter's text. A text too short to
// hold them (the file's own, before the first amount) shows none: cutting three and four
// characters from its ends would run past them.
std::optional<int32_t> ShownAmount(const std::string& text) {
  if (text.size() < 7) return std::nullopt;
  return WholeNumber(text.substr(3, text.size() - 7));
}

}  // namespace

CBuildPanel::CBuildPanel(CQuestHost* quest)
    : CQuestPanel(quest, "images/panel.png"), money_(std::make_unique<CAnimator>()) {
  money_->SetTexturePool(quest->GetPool());
  money_->Load("effects/panel_money.xml", false);
  // A counter file without the handle or the text models read here (damaged or edited
  // content) leaves them null: each is checked, so the panel shows no counter instead
  // of crashing.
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
  // The counter is written again only when the amount it shows differs from the money.
  const TGameProgress* progress = GetGameProgress();
  const int32_t money = TruncToInt(progress ? progress->mMoney : 0.0f);
  const auto* shown = CastByTag<CText>(money_->GetModel("money"));
  if (!shown || ShownAmount(shown->GetText()) != money) {
    char text[32];
    std::snprintf(text, sizeof(text), "<b>%d</b>", money);
    for (const char* name : {"money", "money_red"})
      if (auto* model = CastByTag<CText>(money_->GetModel(name))) model->SetText(text);
  }
  money_->Update(dt);
}

void CBuildPanel::ShowNoMoney() {
  CAnimator::CAnim* current = money_->GetCurrentAnimation();
  if (current && current->IsPlaying()) return;
  money_->SetAnimation("no_money");
}
