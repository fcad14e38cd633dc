#pragma once
// A player for the demo quest "uncle" in the started engine. Each move it reads the
// quest as a player sees it (the stage on the task card, the item in the hand, the
// scene on screen and its exit arrows, the close-up in its frame, the dialog on top)
// and clicks towards what the card asks: the mug on the tray, the apple and the leaf,
// the book in the cupboard, the crank on the machine's hub, the start button. Seeded,
// it also tries what a new player tries: a held item on the wrong thing first, the
// hint button (once a stage in every close-up it opens, and once the safe's key has
// turned), the close-up's skip and cross, a close-up opened early and shut again,
// and a trip out to the city map and back in. Once a run, at a seeded stage, it tours
// the house: each room the main room's arrows lead to, entered and left through its own
// arrow, the fish tank's close-up opened and shut, and the broom and the brush taken up
// and sent home with a right click; once, it mends the chair in its close-up, a part
// first dropped on its place at the wrong angle. For the crank it plays the fish tank
// (the food box, the magnet hung on its thread, the gold key fished out) and the safe
// (the key in its lock, a wrong code, then the year on the room's picture). Its clicks go
// through the window's message queue (day_bot::Click) with frames stepping by a fixed time.
// After every frame it steps it looks at the screen as the player does: the uncle's speech
// bubble must leave what the stage needs in sight, and a close-up's skip plate must hide
// nothing the close-up draws, which all lies inside its frame's opening (uncle_screen_covers.h);
// and each thing the script shows or hides must be drawn as its saved value "draw" says, on
// the very frame after. Each hint's ring must be centred on what it marks and leave its
// neighbours clear.

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/math/rect.h"
#include "ui/window.h"

class CBaseEffect;
class CEntity;
class CQuest;
class CView;
class CViewBack;

namespace quest_bot {

struct TQuestPlayResult {
  bool completed = false;  // the completion window came up
  int frames = 0;
  std::string stuck;                // the stage and what the bot saw, when it did not complete
  std::vector<std::string> faults;  // what answered nothing on the way (a hint, a wrong move)
  int hints = 0, skips = 0, wrongMoves = 0, closeUps = 0, mapTrips = 0;
  int finalStage = 0;                     // the quest's stage when the run ended
  bool machineRan = false;                // the quest's record that the machine ran
  bool toured = false;                    // the tour of the house was taken
  bool chairMended = false;               // the chair was put together in its close-up
  bool keyFished = false;                 // the gold key came out of the fish tank by the magnet
  bool safeOpened = false;                // the safe opened on its code
  std::vector<std::string> viewsLeft;     // the rooms entered and left through their arrows
  std::vector<std::string> toolsPutBack;  // the tools a right click sent home
};

// Where the stage's next action lies (a room of the house) and the ids it uses: the
// things to pick or to use the held item on, and the item itself.
struct TNextAction {
  std::string view;
  std::set<std::string> uses;
};

class UncleQuestBot {
 public:
  explicit UncleQuestBot(uint32_t seed) : random_(seed) {}

  // Plays the quest on top (or the map's house, when the map is on top) to its
  // completion window; at most frameBound frames.
  TQuestPlayResult PlayToCompletion(int frameBound);
  // The run stays in the house from its first entry to its completion.
  void StayInTheHouse() { tripTaken_ = true; }

  // The stage a player is at, in words, with what the bot saw.
  static std::string DescribeQuest(CQuest& quest);
  // A screen point where only this entity answers a click, inside its view and above
  // the panel; false when there is none.
  static bool PointOn(CEntity& entity, TPoint* at);
  // The screen points, on a 4-px grid, where this entity answers a click first (inside its
  // view and above the panel) that lie furthest up, down, left and right on its picture.
  static std::vector<TPoint> EdgePointsOn(CEntity& entity);
  // The middle of the close cross the frame draws round its close-up.
  static TPoint CrossCentre(CViewBack& frame);
  // What the quest's stage asks next, read from the quest as the bot plays it.
  static TNextAction NextAction(CQuest& quest);
  // The things the quest's script shows or hides as it is played, read from its file.
  static std::set<std::string> ScriptShownThings();

 private:
  void Move(CQuest& quest);
  bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  void Frames(int count);

  // Ways about the house.
  bool GoTo(CQuest& quest, const std::string& view);
  bool OpenMachine(CQuest& quest);
  bool OpenCloseUp(CQuest& quest, const std::string& room, const std::string& opener, const std::string& view);
  void CloseCloseUp(CQuest& quest);
  // The hint pressed once a stage in each close-up opened.
  void AskInTheCloseUp(CQuest& quest);
  void ClickEntity(CQuest& quest, const std::string& id);
  // The held item first on the wrong target, when one is named, which the uncle answers
  // with the wrong line; then on its target.
  void UseHeldOn(CQuest& quest, const std::string& target, const std::string& wrongTarget,
                 const std::string& wrongLine);
  // Detours.
  void PressHint(CQuest& quest);
  void PressSkip(CQuest& quest);
  void TripToTheMap(CQuest& quest);
  void TourTheHouse(CQuest& quest);
  void TakeAndPutBack(CQuest& quest, const std::string& tool);
  void MendTheChair(CQuest& quest);
  // The crank's way: the fish tank, then the safe.
  void PlayTheTank(CQuest& quest);
  void TypeCode(CQuest& quest, const std::string& code);
  void OpenTheSafe(CQuest& quest);
  bool ExpectTalk(CQuest& quest, const std::string& what);
  // What the hint showed, held against what the stage's next action uses: what its rings
  // are centred on and what their sparks touch.
  void CheckHint(CQuest& quest, const std::set<const CBaseEffect*>& earlierMarks);
  // A way taken is marked where the player sees it.
  void CheckWaySign(CView& view, CEntity& arrow);
  // The uncle's bubble and a close-up's skip plate, after each frame: what they cover
  // that the player needs.
  void LookForCovers();
  // Each thing the script shows or hides, after each frame: drawn as its value "draw" says,
  // which is what a save keeps and a new start draws.
  void LookForShownThings();

  std::mt19937 random_;
  TQuestPlayResult result_;
  int frames_ = 0;
  bool wrongBookTried_ = false, wrongCrankTried_ = false, earlyCloseUpTried_ = false, tripTaken_ = false;
  bool wrongCodeTried_ = false, chairTried_ = false;
  bool safeWayAsked_ = false;
  int tripAtStage_ = 0, tourAtStage_ = 0, chairAtStage_ = 0;
  TSafePointer<TWindow*> lastQuest_;
  std::set<std::string> coversSeen_;
  std::set<std::string> shownThings_ = ScriptShownThings();
  std::set<std::string> shownSeen_;      // the things seen drawn against their value "draw"
  std::set<std::string> closeUpsAsked_;  // "close-up@stage" where the hint was pressed
};

}  // namespace quest_bot
