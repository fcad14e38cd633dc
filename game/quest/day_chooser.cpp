// The day chooser's registration point and the least chooser: the day chooser's
// picture sliding in along the bottom with a "menu" button, no days.
#include "game/quest/day_chooser.h"

#include "engine/app/application.h"
#include "engine/math/logical_screen.h"
#include "game/quest/build.h"
#include "game/quest/panel/quest_panel.h"
#include "game/quest/quest_services.h"
#include "ui/buttons/button.h"

namespace {

TDayChooserFactory& Factory() {
  static TDayChooserFactory factory;
  return factory;
}

class CLeastDayPanel : public CQuestPanel {
 public:
  KV_CLASS_TAG(CLeastDayPanel, CQuestPanel)

  explicit CLeastDayPanel(CBuild* build) : CQuestPanel(build, "images/panel_level.png"), build_(build) {
    SetName("levels");
    auto menu = std::make_unique<CButton<IPanel>>(build->GetPool(), this, "menu", "middle");
    menu->SetPos(914.0f, 73.0f);
    menu->SetHandler(&IPanel::OnCommand);
    menu->SetCaption(Localize("panel_button_menu"), "fonts/buttons_fnt.mvec", 1.0f, 25, 0xFFFFFFFFu);
    AddButton(std::move(menu));
  }
  void OnCommand(const std::string& name) override {
    if (name != "menu") return;
    build_->PushFromHand("true", "true");
    GetQuestServices().openPauseMenu(build_);
  }
  void SetShownFlag(bool shown) { shown_ = shown; }

 private:
  CBuild* build_;
};

// Wraps one panel and knows no days: the day queries answer -1 or an empty id, and the calls that
// would change a day do nothing. The open flag is the panel's own shown flag, so SetOpen changes
// the state but not the place; StandStill has to follow for the panel to jump there.
class CLeastDayChooser : public IDayChooser {
 public:
  explicit CLeastDayChooser(CBuild* build) : panel_(std::make_unique<CLeastDayPanel>(build)) {
    // Taken before StandStill, which may move the panel below the screen; read later, the open
    // place could be lost.
    openRect_ = panel_->GetRect();
    StandStill();
  }
  TWindow* GetWindow() override { return panel_.get(); }
  bool IsOpen() const override { return panel_->IsShown(); }
  void SetOpen(bool open) override { panel_->SetShownFlag(open); }
  void MoveIn() override { panel_->MoveIn(); }
  bool IsMoving() override { return panel_->IsMoving(); }
  void StandStill() override {
    TRect rect = openRect_;
    // A closed panel sits just under the screen with its left, right and height kept: a top of 600
    // and a bottom of 700 become kScreenHeight and kScreenHeight + 100.
    if (!panel_->IsShown()) rect = TRect(rect.left, kScreenHeight, rect.right, kScreenHeight + rect.bottom - rect.top);
    panel_->SetRect(rect);
    panel_->UpdateRect();
  }
  int GetSelectedDay() const override { return -1; }
  int GetDayState(int) const override { return -1; }
  std::string GetDayId(int) const override { return std::string(); }
  void SetDayState(int, int) override {}
  void ShowDayMoney(int) override {}
  void DoLevel(bool) override {}
  void SelectNextLevel() override {}
  void SaveContent() override {}

 private:
  std::unique_ptr<CLeastDayPanel> panel_;
  TRect openRect_;
};

}  // namespace

void SetDayChooserFactory(TDayChooserFactory factory) { Factory() = std::move(factory); }

// An unset factory and one that returns null both lead to the least chooser, so the caller always
// gets a chooser.
std::unique_ptr<IDayChooser> MakeDayChooser(CBuild* build) {
  if (Factory())
    if (auto chooser = Factory()(build)) return chooser;
  return std::make_unique<CLeastDayChooser>(build);
}
