/*
 * Fits CLevelPanel to the day chooser interface of a build. Opening and closing only changes the
 * panel's rectangle, while questions about the selected day go to the panel's selected tile. The
 * factory has to be installed before a build asks for its chooser.
 */
#include "game/map/level_chooser.h"

#include "game/map/level_panel.h"
#include "game/map/level_tile.h"
#include "game/quest/build.h"

namespace {

const TRect kOpenRect(0, 646, 1024, 768);
const TRect kClosedRect(0, 768, 1024, 890);

class CLevelChooser : public IDayChooser {
 public:
  explicit CLevelChooser(CBuild* build) : build_(build), panel_(std::make_unique<CLevelPanel>(build)) {
    // open_ is still false here, so the panel starts below the screen.
    StandStill();
  }
  TWindow* GetWindow() override { return panel_.get(); }
  bool IsOpen() const override { return open_; }
  void SetOpen(bool open) override {
    open_ = open;
    StandStill();
  }
  void MoveIn() override { SetOpen(true); }
  // Nothing to wait for: SetOpen puts the panel at its final place at once.
  bool IsMoving() override { return false; }
  void StandStill() override {
    panel_->SetRect(open_ ? kOpenRect : kClosedRect);
    panel_->UpdateRect();
  }
  // -1 means that no day is selected, which keeps it apart from 0, the state of a locked day.
  int GetSelectedState() const override { return panel_->GetSelected() ? panel_->GetSelected()->GetState() : -1; }
  std::string GetSelectedId() const override {
    return panel_->GetSelected() ? panel_->GetSelected()->GetId() : std::string();
  }
  void SetSelectedState(int state) override {
    if (CLevel* tile = panel_->GetSelected()) tile->SetState(state);
  }
  void ShowSelectedMoney() override {
    if (CLevel* tile = panel_->GetSelected()) tile->ShowMoney();
  }
  // Null makes the panel open its first locked day instead of handling a played one.
  void DoLevel(bool selected) override { panel_->DoLevel(selected ? panel_->GetSelected() : nullptr); }
  void SelectNextLevel() override { panel_->SelectNextLevel(); }
  void SaveContent() override { panel_->SaveTiles(build_->GetName()); }
  CLevelPanel* GetLevelPanel() const { return panel_.get(); }

 private:
  CBuild* build_;
  std::unique_ptr<CLevelPanel> panel_;
  bool open_ = false;
};

}  // namespace

void InstallLevelChooser() {
  SetDayChooserFactory([](CBuild* build) -> std::unique_ptr<IDayChooser> {
    return std::make_unique<CLevelChooser>(build);
  });
}

CLevelPanel* LevelPanelOf(CBuild* build) {
  auto* chooser = build ? dynamic_cast<CLevelChooser*>(build->GetDayChooser()) : nullptr;
  return chooser ? chooser->GetLevelPanel() : nullptr;
}
