#pragma once
// The day chooser, the sliding panel along the bottom of a restaurant's build mode: one
// tile per day in a strip, the money counter, the play button and the menu button (a
// skip button while a tutorial runs). A click selects an open day; a second click
// within 200 ms, or the play button, starts it.

#include <memory>
#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "game/screens/map/panel_strip.h"
#include "game/world/panel.h"
#include "ui/buttons/button.h"

class CBuild;
class CLevel;

class CLevelPanel : public IPanel {
 public:
  KV_CLASS_TAG(CLevelPanel, IPanel)

  // The buttons, the money counter, the slide and the back picture; rectangle
  // (0, 646)-(1024, 768). It waits below until MoveIn.
  explicit CLevelPanel(CBuild* build);
  ~CLevelPanel() override;

  void Draw() override;
  void Update(float dt) override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;
  // Slides in (unless a slide runs) and lights the play button.
  void MoveIn() override;
  void OnCommand(const std::string& name) override;
  // The tiles go into the player's settings, not into the element.
  void SaveContent(TXmlNode& element) override;

  // The strip owns the tile; its place stays.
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
  // The play button's "light" flashes over and over.
  void FlashPlay();
  void ShowNoMoney();

  CLevel* GetSelected() const { return selected_; }
  // The tiles in strip order.
  std::vector<CLevel*> Tiles() const;
  TPanel& GetStrip() { return strip_; }
  CButton<IPanel>* GetPlayButton() const { return play_; }
  CButton<IPanel>* GetMenuButton() const { return menu_; }
  const std::string& GetMenuCommand() const { return menuCommand_; }
  CAnimator& GetMoneyAnimator() { return moneyCounter_; }
  // The money the counter shows now.
  int GetShownMoney() const { return shownMoney_; }
  int MoneyRewriteCount() const { return moneyRewrites_; }
  // The click timer's clock; tests drive it through Update.
  bool IsTimerIdle() const { return timerIdle_; }

  // Whether a tutorial stage runs now; the tutorials install it (none runs without).
  static void SetTutorialRunningQuery(bool (*query)());

 private:
  void UpdateMenuCommand();
  void UpdateMoney();

  // Null for a panel made apart from a build (a test, a benchmark): every use is guarded,
  // or the panel's commands called into a null build.
  CBuild* build_;
  TPanel strip_;
  CLevel* selected_ = nullptr;
  int clickTimer_ = 0;
  bool timerIdle_ = true;  // a first click right after the chooser is made is no double click
  CAnimator moneyCounter_;
  // The money the counter shows, kept as a number (never read back from its text);
  // -1 before the first showing.
  int shownMoney_ = -1;
  int moneyRewrites_ = 0;
  CButton<IPanel>* play_ = nullptr;  // owned by the button list
  CButton<IPanel>* menu_ = nullptr;  // owned by the button list
  std::string menuCommand_ = "menu";
};
