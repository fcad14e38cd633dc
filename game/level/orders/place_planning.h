#pragma once
// What the table shows: the planning decides place by place which places spawn an
// ingredient (fading in) and which let theirs fade out, so that the waiting orders find
// what they need, a few coins and bonuses lie about, and surplus copies go away.

#include <cstdint>
#include <string>
#include <vector>

class CGame;
class CPlace;

// One bonus kind as the order planning weighs it: how much its places were used and
// how many of them show an item now.
struct TBonusType {
  std::string type;
  int32_t counterSum = 0;
  int32_t visible = 0;
  std::vector<CPlace*> places;  // least used first
};

// The places one planning step hides and then shows.
struct TPlacePlan {
  std::vector<CPlace*> hide;
  std::vector<CPlace*> show;
};

// The table's places of a type in level order, stably sorted by ascending spawn counter.
std::vector<CPlace*> PlacesByCounter(const CGame& game, const std::string& type);

// Spawns a fading-in ingredient at an empty place unless its type is one of the day's
// dishes.
void ShowPlannedPlace(CGame& game, CPlace& place);
// Lets the place's ingredient fade out and forgets it, unless a script showed the place.
void HidePlannedPlace(CPlace& place);
// Hides every place of the plan's hide list, then shows those of its show list.
void CarryOut(CGame& game, const TPlacePlan& plan);
