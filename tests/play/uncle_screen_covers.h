#pragma once
// What may hide what a player of the demo quest "uncle" needs to see, looked at on the
// screen as it is now: the uncle's speech bubble, while he speaks, over what the stage's
// next action uses in the view shown or over a clue of that view (the machine's lamps and
// gauges, the fuse room's board, the room's dirty window); and in a close-up with a skip
// button, anything the close-up draws (its things, the tank's magnet, reel and food box)
// under the skip plate or outside the frame's opening. The quest bot asks after every
// frame it steps.

#include <set>
#include <string>
#include <vector>

#include "engine/math/rect.h"

class CQuest;
class CView;

namespace quest_bot {

// A thing drawn on the screen: its name in words and where it lies.
struct TShown {
  std::string name;
  TRect rect;
};

// Everything the view draws now: its entities' pictures (a container's contents too), the
// wire grid, and in a tank the hung magnet, its reel and thread and the pouring food box.
std::vector<TShown> DrawnThings(CView& view);

// Each thing of the view shown that the uncle's bubble covers now, in words; none while
// he is silent.
std::vector<std::string> BubbleCovers(CQuest& quest, const std::set<std::string>& needed);
// Each thing drawn under the skip plate of the close-up shown now, in words.
std::vector<std::string> SkipPlateCovers(CQuest& quest);
// Each thing the close-up shown now draws beyond its frame's opening (over the frame, the
// room or the panel), in words.
std::vector<std::string> OutsideTheFrame(CQuest& quest);

}  // namespace quest_bot
