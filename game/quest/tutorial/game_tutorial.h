#pragma once
// A tutorial stage over a cooking day. Its scripts see the stage functions and nine of
// the day's: recent events, the flashes of the cook panel and the orders, and the
// table places.

#include <string>

#include "game/quest/tutorial/tutorial.h"

class CGame;

class GameTutorial : public ITutorial {
 public:
  KV_CLASS_TAG(GameTutorial, ITutorial)
  explicit GameTutorial(CGame* game);

  // Current stage and the top-most child of the day's screen; it draws itself.
  void Activate() override;
  void RegisterScriptFunctions(TScriptPool& pool) override;

  // ---- the cooking day's functions ----
  std::string IsEffective(std::string name);
  void FlashMoney(std::string flag);
  void FlashPeople(std::string flag);
  void FlashOrder(std::string flag);
  void FlashHearts(std::string flag);
  void FlashScale(std::string flag);

 private:
  CGame* game_;
};
