/*
 * Adapts the level panel to the day chooser interface of the build mode. Days are passed as
 * numbers, counted from zero in the order of the panel's tiles, and are turned into tiles on every
 * call. Being open is a flag of the panel, while its place on the screen is set separately: by the
 * slide in MoveIn, or at once by StandStill. InstallLevelChooser has to run before a build asks
 * for its chooser.
 */
#include "game/screens/map/level_chooser.h"

#include <algorithm>
#include <vector>

#include "game/quest/build.h"
#include "game/quest/tutorial/tutorial.h"
#include "game/screens/map/level_panel.h"
#include "game/screens/map/level_tile.h"

namespace {

// Where the panel waits while closed: its own height below its open place.
TRect ClosedRect(const TRect& open) { return TRect(open.left, open.bottom, open.right, 2 * open.bottom - open.top); }

class CLevelChooser : public IDayChooser {
 public:
  explicit CLevelChooser(CBuild* build)
      : build_(build), panel_(std::make_unique<CLevelPanel>(build)), openRect_(panel_->GetRect()) {
    StandStill();
  }
  TWindow* GetWindow() override { return panel_.get(); }
  bool IsOpen() const override { return panel_->IsShown(); }
  void SetOpen(bool open) override { panel_->SetShown(open); }
  void MoveIn() override {
    if (panel_->CanSlide()) return panel_->MoveIn();
    // Without its slide (a broken effect file, logged) the chooser still opens, at once:
    // waiting for the slide, it never opened and no day could be played.
    SetOpen(true);
    StandStill();
    FlashPlay();
  }
  bool IsMoving() override { return panel_->IsMoving(); }
  void StandStill() override {
    // The place follows the shown flag, so SetOpen alone moves nothing until this runs. An open
    // place from 600 to 700 gives a closed one from 700 to 800.
    panel_->SetRect(panel_->IsShown() ? openRect_ : ClosedRect(openRect_));
    panel_->UpdateRect();
  }
  void FlashPlay() override { panel_->FlashPlay(); }
  void ShowNoMoney() override { panel_->ShowNoMoney(); }
  // Answers -1 when no tile is selected, as the null selection is not found among the tiles.
  int GetSelectedDay() const override {
    const std::vector<CLevel*> tiles = panel_->Tiles();
    const auto found = std::find(tiles.begin(), tiles.end(), panel_->GetSelected());
    return found == tiles.end() ? -1 : static_cast<int>(found - tiles.begin());
  }
  int GetDayState(int day) const override { return Day(day) ? Day(day)->GetState() : -1; }
  std::string GetDayId(int day) const override { return Day(day) ? Day(day)->GetId() : std::string(); }
  void SetDayState(int day, int state) override {
    if (CLevel* tile = Day(day)) tile->SetState(state);
  }
  void ShowDayMoney(int day) override {
    if (CLevel* tile = Day(day)) tile->ShowMoney();
  }
  // A null tile asks the panel to open its first locked day. That also happens when selected is
  // true but nothing is selected.
  void DoLevel(bool selected) override { panel_->DoLevel(selected ? panel_->GetSelected() : nullptr); }
  void SelectNextLevel() override { panel_->SelectNextLevel(); }
  void SaveContent() override { panel_->SaveTiles(build_->GetName()); }
  CLevelPanel* GetLevelPanel() const { return panel_.get(); }

 private:
  // Any number outside the strip gives null, which the callers turn into -1, an empty id or no
  // action.
  CLevel* Day(int day) const {
    const std::vector<CLevel*> tiles = panel_->Tiles();
    return day >= 0 && day < static_cast<int>(tiles.size()) ? tiles[static_cast<size_t>(day)] : nullptr;
  }

  CBuild* build_;
  std::unique_ptr<CLevelPanel> panel_;
  // The panel's place as built, read before StandStill first moves it. It must stay declared after
  // panel_, since members are initialised in the order of their declaration.
  TRect openRect_;
};

}  // namespace

void InstallLevelChooser() {
  // The panel gets a plain function to ask, so it needs no knowledge of the tutorial classes
  // itself.
  CLevelPanel::SetTutorialRunningQuery([] { return CurrentTutorialStage() != nullptr; });
  SetDayChooserFactory([](CBuild* build) -> std::unique_ptr<IDayChooser> {
    return std::make_unique<CLevelChooser>(build);
  });
}

// The panel still belongs to the chooser, so the pointer must not outlive it.
CLevelPanel* LevelPanelOf(CBuild* build) {
  auto* chooser = build ? dynamic_cast<CLevelChooser*>(build->GetDayChooser()) : nullptr;
  return chooser ? chooser->GetLevelPanel() : nullptr;
}
