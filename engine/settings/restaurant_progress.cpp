/*
 * Keeps restaurant states by name and averages the ratings of the open ones, reading the scores
 * through the record's own getters.
 */
#include "engine/settings/game_progress.h"

#include "platform/runtime/log.h"

namespace {

bool IsChainRestaurant(const std::string& name) {
  static const char* const kChain[] = {"joe", "western", "boncafe", "franz_rest", "maldives", "tropic_bar", "grand_rest"};
  for (const char* known : kChain)
    if (name == known) return true;
  return false;
}

}  // namespace

void TGameProgress::SetRestaurantState(const std::string& name, int state) {
  if (!IsChainRestaurant(name)) {
    LogError("Progress: \"%s\" is no restaurant of the chain; its state %d is not kept", name.c_str(), state);
    return;
  }
  mStates[name] = state;
}

float TGameProgress::GetAverageRating() const {
  float sum = 0.0f;
  int owned = 0;
  for (const auto& [name, state] : mStates) {
    if (state != 1) continue;
    // A cscore fraction of 0.5 and a bscore factor of 1 add 0.75; a missing score record adds 0
    // but the restaurant still counts.
    sum += (GetCScoreFraction(name) + GetBScoreFactor(name)) * 0.5f;
    ++owned;
  }
  return owned == 0 ? 0.0f : sum / static_cast<float>(owned);
}
