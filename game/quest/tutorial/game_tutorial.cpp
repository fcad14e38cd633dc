/*
 * Connects a tutorial stage to the cooking day by giving its scripts functions that act on the
 * game. Flags arrive as text: the money, people and scale flashes turn them into a bool for the
 * cook panel, while the order and heart flashes pass the text on to the order manager's functions.
 * Activate makes the stage current before adding it to the game's children.
 */
#include "game/quest/tutorial/game_tutorial.h"

#include "engine/strings/flag_text.h"
#include "game/level/game.h"
#include "game/level/game_panel.h"
#include "game/level/orders/order.h"
#include "ui/script/script_binding.h"

GameTutorial::GameTutorial(CGame* game) : ITutorial(game), game_(game) {}

void GameTutorial::Activate() {
  ITutorial::Activate();
  if (game_) game_->AddChild(this);
}

void GameTutorial::RegisterScriptFunctions(TScriptPool& pool) {
  ITutorial::RegisterScriptFunctions(pool);
  // The functions are bound to this stage and to the game, so both must outlive the scripts that
  // call them.
  RegisterScriptFunction(pool, "IsEffective", this, &GameTutorial::IsEffective);
  RegisterScriptFunction(pool, "FlashMoney", this, &GameTutorial::FlashMoney);
  RegisterScriptFunction(pool, "FlashPeople", this, &GameTutorial::FlashPeople);
  RegisterScriptFunction(pool, "FlashOrder", this, &GameTutorial::FlashOrder);
  RegisterScriptFunction(pool, "FlashHearts", this, &GameTutorial::FlashHearts);
  RegisterScriptFunction(pool, "FlashScale", this, &GameTutorial::FlashScale);
  RegisterScriptFunction(pool, "ShowPlace", game_, &CGame::ShowPlace);
  RegisterScriptFunction(pool, "HidePlace", game_, &CGame::HidePlace);
  RegisterScriptFunction(pool, "CloseHelpers", game_, &CGame::CloseHelpers);
}

// Scripts get the answer as the text "true" or "false"; without a game it is "false".
std::string GameTutorial::IsEffective(std::string name) { return game_ && game_->IsEffective(name) ? "true" : "false"; }

void GameTutorial::FlashMoney(std::string flag) {
  if (game_) game_->GetPanel().FlashMoney(FlagFromText(flag, false));
}

void GameTutorial::FlashPeople(std::string flag) {
  if (game_) game_->GetPanel().FlashPeople(FlagFromText(flag, false));
}

void GameTutorial::FlashOrder(std::string flag) {
  // The leading :: picks the free function; without it the name would find this method.
  if (game_) ::FlashOrder(game_->GetOrderManager(), flag);
}

void GameTutorial::FlashHearts(std::string flag) {
  if (game_) ::FlashHearts(game_->GetOrderManager(), flag);
}

void GameTutorial::FlashScale(std::string flag) {
  if (game_) game_->GetPanel().FlashScale(FlagFromText(flag, false));
}
