#pragma once
// The day chooser as the build mode sees it: a sliding panel along the bottom with the
// restaurant's day tiles. The world map installs its own chooser through
// SetDayChooserFactory; until then the build gets the least one, a panel with only a
// "menu" button.

#include <functional>
#include <memory>
#include <string>

class CBuild;
class TWindow;

class IDayChooser {
 public:
  virtual ~IDayChooser() = default;
  // The panel window; the build holds it as a child while the chooser lives.
  virtual TWindow* GetWindow() = 0;
  // The open flag: set by MoveIn, or by the build when it restores a saved chooser.
  virtual bool IsOpen() const = 0;
  virtual void SetOpen(bool open) = 0;
  // Slides in and opens.
  virtual void MoveIn() = 0;
  virtual bool IsMoving() = 0;
  // Moves the panel to where it stands when open (or closed) at once.
  virtual void StandStill() = 0;
  virtual void FlashPlay() {}
  // The money counter tells that money is short.
  virtual void ShowNoMoney() {}
  // The days by their place in the chooser: the selected one (-1 when none), and a
  // day's state (0 locked, 1 open, 2 passed, 3 passed high; -1 for no day), id and money.
  virtual int GetSelectedDay() const = 0;
  virtual int GetDayState(int day) const = 0;
  virtual std::string GetDayId(int day) const = 0;
  virtual void SetDayState(int day, int state) = 0;
  virtual void ShowDayMoney(int day) = 0;
  // The selected day was played (true), or the first locked day opens (false).
  virtual void DoLevel(bool selected) = 0;
  virtual void SelectNextLevel() = 0;
  // Writes the chooser's state into the player's settings.
  virtual void SaveContent() = 0;
};

using TDayChooserFactory = std::function<std::unique_ptr<IDayChooser>(CBuild* build)>;

// Null restores the least chooser.
void SetDayChooserFactory(TDayChooserFactory factory);
std::unique_ptr<IDayChooser> MakeDayChooser(CBuild* build);
