#pragma once
// The streaks of a cooking day that earn tips: order bonuses, appliance choices, money,
// recipe steps and ingredients sent to orders, each counted while it runs unbroken.

#include <string>
#include <vector>

class TDayRandom;

struct TTip {
  float amount = 0.0f;
  // 0: money with a text; 1: the expert scale glows instead; 2: nothing to show.
  int mode = 2;
};

class TStreakCounter {
 public:
  int a = 0;  // order bonuses picked in a row
  int b = 0;  // appliance choices
  int c = 0;  // money collected in a row
  int d = 0;  // leading recipe names clicked in order
  int e = 0;  // ingredients sent to orders in a row
  bool markA = false, markC = false, markD = false, markE = false;

  // The tip the running streaks earn. Draws once from random, whatever the streaks.
  TTip ComputeTip(TDayRandom& random) const;
  // The recipe becomes these names (the first waiting order's); answers whether any.
  bool LoadRecipe(const std::vector<std::string>& names);
  // Moves along the recipe when type is its next name; true when that completed it.
  bool CheckRecipeStep(const std::string& type);
  // Ends every streak that did not move during the click; marks A, C and E cleared.
  void Reset();
  const std::vector<std::string>& GetRecipe() const { return recipe_; }

 private:
  void RestartRecipe();

  std::vector<std::string> recipe_;
};
