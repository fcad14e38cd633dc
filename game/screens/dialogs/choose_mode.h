#pragma once
// The game mode choice before the first game: relaxed or timed. The choice is stored
// for the current player and the owner (the main menu) starts loading the game.

#include <string>

#include "game/screens/dialogs/popup.h"

// What the mode choice needs from its opener.
class IModeOwner {
 public:
  virtual ~IModeOwner() = default;
  virtual void StartLoad() = 0;
};

class CChooseMode : public CPopup {
 public:
  KV_CLASS_TAG(CChooseMode, CPopup)

  explicit CChooseMode(IModeOwner* owner) : owner_(owner) {}

  // "effects/choosemode.xml" through the global pool and its five texts.
  void Build() override;
  // Builds, adds "relax" and "timed" (picture set "choosemode", no caption), places.
  void Setup(TWindowFader* fader, const std::string& name);
  // The texts once more over the buttons.
  void Draw() override;
  // "relax" or "timed": the fader closes at once, the mode is stored under the
  // player's "_game_mode" and the owner starts loading.
  void OnButton(const std::string& name) override;

 private:
  IModeOwner* owner_;
};
