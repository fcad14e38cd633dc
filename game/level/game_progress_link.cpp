#include "game/level/game_progress_link.h"

#include "engine/settings/game_progress.h"

int CGameProgressLink::GetOrderPrice(const std::string& location) const {
  if (!progress_) return 0;
  auto found = progress_->mBuildInfo.find(location);
  if (found == progress_->mBuildInfo.end()) return 0;
  const int price = found->second.price_min;
  return price - ((price % 5) + 5) % 5;
}

void CGameProgressLink::BankMoney(int amount) {
  if (progress_) progress_->mMoney += float(amount);
}
