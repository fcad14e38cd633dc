#pragma once
// A player for the cooking day in the started engine. Every frame it reads the screen as
// a player sees it (the order cards and the items they still need, the table's visible
// ingredients, the coins and bonus items, the appliance pop-up, the results card) and
// now and then clicks: what a card needs, the appliance of a step, the money of a done
// card, a coin. Seeded: sometimes it clicks something wrong, sometimes it waits.
//
// Now and then it waits idle on purpose for longer than the table takes to bring an
// ingredient in, then checks that every open card's needs are on the table or fading in.
//
// Its mouse goes where a player's goes: window messages in window pixels (the logical
// point through the letterbox) into the window's message queue, which the program's own
// message handling turns into input; then one engine frame. Frames step by a fixed time
// (FixedStepScope), so a run plays the same on any machine.

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "engine/math/rect.h"

class CGame;
class COrder;

namespace day_bot {

// Every frame from construction to destruction advances the game by the same step; the
// step before comes back afterwards.
class FixedStepScope {
 public:
  explicit FixedStepScope(int milliseconds);
  ~FixedStepScope();
  FixedStepScope(const FixedStepScope&) = delete;
  FixedStepScope& operator=(const FixedStepScope&) = delete;

 private:
  int previousStepMs_;
};

// The window messages waiting are handled, then one engine frame runs.
void Frame();
void Frames(int count);
// Frames until done() holds; false when the bound came first.
template <class Done>
bool FramesUntil(Done done, int frameBound) {
  for (int frame = 0; frame < frameBound && !done(); ++frame) Frame();
  return done();
}
// A logical screen point in window pixels, through the letterbox.
TPoint ToWindow(const TPoint& logical);
// The pointer moves over the point, then the left button goes down and up: one frame
// after each message.
void Click(const TPoint& logical);

// The day's cards, items and table in a line, for a run that stalled.
std::string DescribeDay(CGame& game);

struct TPlayResult {
  bool reachedResults = false;
  int frames = 0;
  std::string stall;   // DescribeDay when the bound was reached first
  int idleChecks = 0;  // idle waits at whose end the open cards' needs were looked at
  std::string unmet;   // the first such look that found a need neither on the table nor coming
};

class DayPlayerBot {
 public:
  explicit DayPlayerBot(uint32_t seed) : random_(seed) {}

  // A careful new player: no wrong click, no idle wait, and one action (a click, or a
  // look that finds nothing to do) every actionMs of game time.
  void PlayAtHumanPace(int actionMs) { actionMs_ = actionMs; }
  // Now and then, while a card is open, a click on the cook panel's "?".
  void AskForHints(double chance) { hintChance_ = chance; }

  // Plays the day on top until its results card is up; at most frameBound frames.
  TPlayResult PlayToResults(CGame& game, int frameBound);
  // Plays until stop() holds or the results are up; at most frameBound frames.
  TPlayResult PlayUntil(CGame& game, const std::function<bool()>& stop, int frameBound);
  // Clicks the results card's button; frames until the card has gone. False when there
  // was none or it stayed.
  static bool CloseResults(int frameBound);

 private:
  // One look at the screen, and maybe a click; answers the frames it took.
  int Act(CGame& game);
  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  // A click meant to be wrong: an unneeded ingredient, a bare spot of the table, a card
  // that is not asking, or a wrong appliance.
  void WrongClick(CGame& game);

  // After an idle wait: empty when every open card's needs are on the table or on their
  // way, else what is missing with the day described.
  static std::string UnmetNeeds(CGame& game);

  std::mt19937 random_;
  int waitFrames_ = 0;
  bool idle_ = false;  // the current wait is an idle wait, checked at its end
  int actionMs_ = 0;   // 0: the seeded pace with its wrong clicks and idle waits
  double hintChance_ = 0.0;
};

}  // namespace day_bot
