/*
 * Answers whether a type name is a bonus or a takeable coin by scanning two fixed lists. The
 * pick-up test asks the bonus test first, so a name added to the bonuses counts as a pick-up too.
 */
#include "game/level/bonus_names.h"

#include <array>
#include <string_view>

namespace {
constexpr std::array<std::string_view, 8> kBonusNames = {"pen",  "magn",  "kompas", "spectacles",
                                                          "candy", "kandy", "prize",  "prezik"};
constexpr std::array<std::string_view, 5> kCoinPickups = {"money1", "money2", "money3", "dol", "coint"};

// Compares whole names with case counted, so "Pen" and the empty string match nothing.
template <size_t N>
bool Contains(const std::array<std::string_view, N>& names, const std::string& name) {
  for (std::string_view candidate : names)
    if (candidate == name) return true;
  return false;
}
}  // namespace

bool IsBonusName(const std::string& name) { return Contains(kBonusNames, name); }

bool IsPickupName(const std::string& name) { return IsBonusName(name) || Contains(kCoinPickups, name); }
