/*
 * Passes price questions and earnings on to the player's progress record, and does without them
 * when there is none.
 */
#include "game/level/game_progress_link.h"

#include "engine/settings/game_progress.h"

int CGameProgressLink::GetOrderPrice(const std::string& location) const {
  return progress_ ? progress_->GetOrderPrice(location) : 0;
}

void CGameProgressLink::BankMoney(int amount) {
  if (progress_) progress_->mMoney += float(amount);
}
