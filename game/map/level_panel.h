#pragma once
// The day chooser along the bottom of a restaurant's build mode: one tile per day, the
// money counter, the play button and the menu button. A click selects an open day; a
// second click within 200 ms, or the play button, starts it.

#include <memory>
#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "ui/buttons/button.h"
#include "ui/window.h"

class CBuild;
class CLevel;

class CLevelPanel : public TWindow {
 public:
  KV_CLASS_TAG(CLevelPanel, TWindow)

  // The buttons, the money counter and the back picture; rectangle (0, 646)-(1024, 768).
  explicit CLevelPanel(CBuild* build);
  ~CLevelPanel() override;

  void Draw() override;
  void Update(float dt) override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;

  // The panel owns the tile; its place stays.
  void AddLevel(CLevel* tile);
  // The selection moves to the tile (the old one deselected).
  void Select(CLevel* tile);
  // Null: the first locked day opens. A played tile: the restaurant's "OnDoLevel" is
  // asked (dry) first; unless it answers "true", the later locked days open.
  void DoLevel(CLevel* tile);
  // The tile before the first locked one becomes the selection.
  void SelectNextLevel();
  bool AllLevelsPassed() const;
  // "<id>_state" and "<id>_money" of every tile, and "<restaurant>_selection".
  void SaveTiles(const std::string& restaurant);
  // Starts the tile's day; a tile without a day, or a locked one, is refused (logged).
  bool PlayLevel(CLevel* tile);
  void OnCommand(const std::string& name);
  void ShowNoMoney();

  CLevel* GetSelected() const { return selected_; }
  const std::vector<std::unique_ptr<CLevel>>& Tiles() const { return tiles_; }
  // The money the counter shows now.
  int GetShownMoney() const { return shownMoney_; }
  int MoneyRewriteCount() const { return moneyRewrites_; }
  // The click timer's clock; tests drive it through Update.
  bool IsTimerIdle() const { return timerIdle_; }

 private:
  void UpdateMoney();

  CBuild* build_;
  std::vector<std::unique_ptr<CLevel>> tiles_;
  CLevel* selected_ = nullptr;
  int clickTimer_ = 0;
  bool timerIdle_ = true;
  CAnimator moneyCounter_;
  // The money the counter shows, kept as a number (never read back from its text);
  // -1 before the first showing.
  int shownMoney_ = -1;
  int moneyRewrites_ = 0;
  std::vector<std::unique_ptr<CButton<CLevelPanel>>> buttons_;
  CButton<CLevelPanel>* play_ = nullptr;
  std::string menuCommand_ = "menu";
};
