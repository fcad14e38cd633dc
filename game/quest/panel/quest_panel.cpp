/*
 * Assembles the strip at the bottom of the quest screen and passes button names on to the quest.
 * The public constructor sets the task list, places the panel and then adds the two buttons; the
 * protected one only places the panel, leaving list and buttons to the derived class.
 */
#include "game/quest/panel/quest_panel.h"

#include <memory>

#include "engine/app/application.h"
#include "engine/math/logical_screen.h"
#include "game/quest/panel/hint_button2.h"
#include "game/quest/quest.h"
#include "game/quest/panel/static_panel.h"
#include "game/world/script/quest_host.h"
#include "ui/buttons/button.h"

namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;
const TRect kTaskArea(85, 19, 874, 109);

}  // namespace

CQuestPanel::CQuestPanel(CQuestHost* quest) {
  SetContent(new CStaticPanel(this, kTaskArea));
  Place(quest, "images/panel_quest.png");
  auto menu = std::make_unique<CButton<IPanel>>(quest->GetPool(), this, "menu", "middle");
  menu->SetPos(914.0f, 73.0f);
  menu->SetHandler(&IPanel::OnCommand);
  menu->SetCaption(Localize("panel_button_menu"), "fonts/buttons_fnt.mvec", 1.0f, 25, kOpaqueWhite);
  AddButton(std::move(menu));
  AddHintButton(quest, false);
  shown_ = true;
}

CQuestPanel::CQuestPanel(CQuestHost* quest, const std::string& picture) { Place(quest, picture); }

CQuestPanel::~CQuestPanel() = default;

void CQuestPanel::Place(CQuestHost* quest, const std::string& picture) {
  height_ = kHeight;
  SetOwner(quest);
  SetRect(TRect(0, kTop, kScreenWidth, kTop + kHeight));
  UpdateRect();
  Show(quest->GetPool());
  SetBackPicture(picture, 512.0f, 61.0f);
}

void CQuestPanel::AddHintButton(CQuestHost* quest, bool inBuild) {
  auto hint = std::make_unique<CHintButton2>(quest->GetPool(), this, "hint");
  hint->SetPos(912.0f, 20.0f);
  hint->SetHandler(&IPanel::OnCommand);
  hint->SetFlashAfterClick(inBuild);
  // Taken before the move below, which empties the local pointer; the button list owns the button
  // from then on.
  hint_ = hint.get();
  if (!inBuild) {
    hint->Show();
    hint->SetCaption(Localize("panel_button_hint"), kOpaqueWhite);
    AddButton(std::move(hint));
    return;
  }
  hint->SetCaption(Localize("panel_button_hint"), kOpaqueWhite);
  AddButton(std::move(hint));
  // The local pointer is empty by now, so the button is reached through hint_.
  hint_->Show();
  hint_->Update(0.0f);
}

CStaticPanel* CQuestPanel::GetTaskList() const { return dynamic_cast<CStaticPanel*>(GetContent()); }

void CQuestPanel::OnCommand(const std::string& name) {
  // With an owner that is not a CQuest the name is dropped.
  if (auto* quest = CastByTag<CQuest>(GetOwner())) quest->OnCommand(name);
}

void CQuestPanel::PressHint() {
  // Plays the nod only; no command is sent to the quest.
  if (hint_) hint_->GetAnimator().SetAnimation("down_hint");
}
