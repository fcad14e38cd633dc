// The demo quest "uncle" answering what a player tries, in the started engine with clicks
// through the program's input hook: the machine close-up's skip at each stage of the
// machine, the hint button with an empty hand and with an item held, the book on the
// shut cupboard and the crank on the machine from the hall (the uncle says what to do
// instead), the task card after the crank is fitted, the uncle's lines that frame
// the quest, and quick clicks on what the room answers, which are no wild clicks.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "anim/core/handle.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "game/quest/panel/entity_task.h"
#include "game/quest/panel/hint_button2.h"
#include "game/quest/panel/quest_panel.h"
#include "game/quest/panel/static_panel.h"
#include "game/screens/dialogs/complete_window.h"
#include "game/world/effects/character_effect.h"
#include "game/world/effects/quest_hint_effect.h"
#include "game/world/effects/view_arrow.h"
#include "game/world/hint_button3.h"
#include "game/world/view_back.h"
#include "tests/play/uncle_quest_bot.h"
#include "tests/play/uncle_quest_fixture.h"
#include "tests/support/game/live_dialogs.h"
#include "tests/ui/screen_snapshot.h"
#include "ui/cursors.h"

namespace uncle_test {
namespace {

using live_dialogs::LiveDialog;

// The middle of the panel's hint button, on the screen.
TPoint HintButtonCentre(const CHintButton2& hint, const TRect& panel) {
  const TVec2 middle = hint.GetPos() + hint.GetSize() * 0.5f;
  return TPoint(panel.left + static_cast<int>(middle.x), panel.top + static_cast<int>(middle.y));
}

class UncleAnswers : public UncleInTheEngine {
 protected:
  void ReachStage(int stage) {
    if (stage >= 3) quest_->SetValue("tray", "sprig", "true");
    if (stage >= 4) {
      quest_->SetValue("cupboard", "book", "true");
      quest_->SetValue("cupboard", "opened", "true");
    }
    quest_->NextTask(std::to_string(stage));
  }
  void OpenMachine() {
    quest_->SwitchView("hall");
    RunEngineFrame();
    Click(905, 480);
    RunFramesUntil([&] { return quest_->GetChildView() && quest_->GetViewBack()->IsAttached(); });
    ASSERT_NE(quest_->GetChildView(), nullptr);
    ASSERT_EQ(quest_->GetChildView()->GetName(), "mechanizm");
  }
  // The skip button's face, where a player presses it (the word beside it takes no click).
  void PressSkip() {
    CHintButton3* skip = quest_->GetViewBack()->GetSkipButton();
    RunFramesUntil([skip] { return skip->IsStateOff(); });
    const TVec2 face = skip->GetPos() + skip->GetSize() * 0.5f;
    Click(static_cast<int32_t>(face.x), static_cast<int32_t>(face.y));
  }
  void PressHint() {
    auto* panel = CastByTag<CQuestPanel>(quest_->GetPanel());
    ASSERT_NE(panel, nullptr);
    for (const auto& button : panel->Buttons()) {
      auto* hint = dynamic_cast<CHintButton2*>(button.get());
      if (!hint || button->GetName() != "hint") continue;
      RunFramesUntil([hint] { return hint->IsIdle(); });
      const TPoint at = HintButtonCentre(*hint, panel->GetAbsRect());
      Click(at.x, at.y);
      return;
    }
    FAIL() << "the panel has no hint button";
  }
  int HintMarkers() {
    int markers = 0;
    for (CBaseEffect* effect : quest_->Effects().Live()) markers += CastByTag<CQuestHintEffect>(effect) ? 1 : 0;
    return markers;
  }
  // Ends the hint markers now showing and answers the points they marked.
  std::vector<TPoint> TakeHintMarkerPoints() {
    std::vector<TPoint> points;
    for (CBaseEffect* effect : quest_->Effects().Live()) {
      auto* marker = CastByTag<CQuestHintEffect>(effect);
      if (!marker || marker->IsFinished()) continue;
      marker->SetFinished();
      points.push_back(marker->GetPoint());
    }
    return points;
  }
};

TEST_F(UncleAnswers, SkipInTheMachineCloseUpRunsTheMachineOnceItsCrankCanBeHad) {
  // Before the book is shelved the crank cannot be had: the uncle says so, the close-up
  // stays, and the skip button is ready again.
  ReachStage(2);
  OpenMachine();
  PressSkip();
  EXPECT_TRUE(Says("uncle_talk_no_crank_yet"));
  Settle();
  EXPECT_NE(quest_->GetChildView(), nullptr) << "the skip closed the close-up as the cross does";
  CHintButton3* skip = quest_->GetViewBack()->GetSkipButton();
  RunFramesUntil([skip] { return skip->IsStateOff(); });
  EXPECT_EQ(skip->GetAnimator().GetHandleFloat("button_on_down.trans"), 0.0f) << "the skip face stayed dark";
  EXPECT_NE(quest_->GetValue("machine", "ran"), "true");

  // At the crank's stage, the crank still locked in the safe: the same word. (A close-up
  // opened while it holds no step counts as a click on nothing: the player's click
  // budget refills before the next.)
  quest_->GetViewBack()->Close();
  RunGameTime(4000);
  ReachStage(4);
  OpenMachine();
  PressSkip();
  EXPECT_TRUE(Says("uncle_talk_no_crank_yet"));
  Settle();
  EXPECT_NE(quest_->GetValue("start_btn", "started"), "true");
  // The safe opened on the crank: the skip does the rest.
  quest_->SetValue("screen", "opened", "true");
  RunFramesUntil([skip] { return skip->IsStateOff(); });
  PressSkip();
  EXPECT_EQ(quest_->GetValue("start_btn", "started"), "true");
  RunFramesUntil([] { return LiveDialog<CCompleteWindow>() != nullptr; });
  EXPECT_EQ(quest_->GetValue("machine", "ran"), "true");
  EXPECT_EQ(quest_->GetTaskNumber(), 5);
}

// The hub has no cursor of its own: over the fitted crank the crank's own one shows.
TEST_F(UncleAnswers, TheFittedCrankShowsItsOwnCursorUnderThePointer) {
  ReachStage(4);
  OpenMachine();
  CEntity* crank = Entity("ruchka");
  ASSERT_NE(crank, nullptr);
  crank->TakeToHand();
  CView* machine = quest_->GetChildView();
  const TRect& at = machine->GetAbsRect();
  Click(at.left + 110, at.top + 436);  // the hub
  ASSERT_EQ(quest_->GetValue("crank_mount", "fitted"), "true");
  ASSERT_EQ(quest_->GetHand(), nullptr);
  // A point the crank answers and no other entity with a cursor does.
  const TBatchImage* picture = crank->GetModel();
  ASSERT_NE(picture, nullptr);
  auto onlyTheCrank = [&](const TPoint& p) {
    return crank->HitTest(p) && !Entity("start_btn")->HitTest(p) && !Entity("vilka")->HitTest(p);
  };
  TPoint on(-1, -1);
  for (int y = int(picture->y); y < int(picture->y + picture->height) && on.x < 0; ++y) {
    for (int x = int(picture->x); x < int(picture->x + picture->width) && on.x < 0; ++x) {
      if (onlyTheCrank(TPoint(x, y))) on = TPoint(x, y);
    }
  }
  ASSERT_GE(on.x, 0);
  const TPoint screen = machine->ToScreenPoint(on);
  Send(TInputEvent::MouseMove, screen.x, screen.y);
  RunEngineFrame();
  EXPECT_EQ(GetCursor(), "hand");
}

TEST_F(UncleAnswers, SkipAfterTheCrankIsFittedStartsTheMachine) {
  ReachStage(4);
  OpenMachine();
  CEntity* crank = Entity("ruchka");
  ASSERT_NE(crank, nullptr);
  crank->TakeToHand();
  const TRect& at = quest_->GetChildView()->GetAbsRect();
  Click(at.left + 110, at.top + 436);  // the hub
  ASSERT_EQ(quest_->GetValue("crank_mount", "fitted"), "true");
  // The card asks for the start now, and the uncle says so.
  EXPECT_EQ(quest_->GetTaskNumber(), 5);
  EXPECT_TRUE(Says("uncle_talk_start"));
  auto* panel = CastByTag<CQuestPanel>(quest_->GetPanel());
  ASSERT_NE(panel, nullptr);
  ASSERT_FALSE(panel->GetTaskList()->Tasks().empty());
  auto* card = CastByTag<CEntityTask>(panel->GetTaskList()->Tasks()[0].get());
  ASSERT_NE(card, nullptr);
  EXPECT_GT(card->GetItemSize("start_btn").x, 0.0f) << "the card after the crank is empty";

  Settle(40);  // a player's pause: the skip comes later than the release of the crank
  PressSkip();
  RunFramesUntil([] { return LiveDialog<CCompleteWindow>() != nullptr; });
  EXPECT_EQ(quest_->GetValue("machine", "ran"), "true");
  // The uncle's word about the start button has gone before the completion window.
  CCharacterEffect* uncle = CCharacterEffect::GetCurrent();
  EXPECT_TRUE(!uncle || !uncle->IsDrawn()) << "the uncle's bubble stays over the completion window";
}

TEST_F(UncleAnswers, HintMarksWhatToDoWithAnEmptyHandAndWithAnItemHeld) {
  // Stage 1 in the room: something is marked.
  Settle();
  PressHint();
  Settle(2);
  EXPECT_GT(HintMarkers() + (CViewArrow::Current() ? 1 : 0), 0) << "the hint showed nothing";

  // The mug in the hand: the tray is marked, and the mug goes back.
  Settle(40);
  Click(888, 230);
  ASSERT_NE(quest_->GetHand(), nullptr);
  PressHint();
  Settle(2);
  EXPECT_GT(HintMarkers(), 0) << "the hint showed nothing for the mug";
  EXPECT_EQ(quest_->GetHand(), nullptr);

  // The crank in the hand in the hall: the machine that takes it is marked and the crank
  // goes home.
  ReachStage(4);
  quest_->SwitchView("hall");
  Settle(40);
  CEntity* crank = Entity("ruchka");
  ASSERT_NE(crank, nullptr);
  crank->TakeToHand();
  ASSERT_EQ(quest_->GetHand(), crank);
  const int before = HintMarkers();
  EXPECT_TRUE(quest_->ShowHintArrow());
  EXPECT_EQ(quest_->GetHand(), nullptr);
  EXPECT_GT(HintMarkers(), before) << "the hint showed nothing for the crank";
}

TEST_F(UncleAnswers, HintsInTheHallMarkThingsToPickAndNeverTheWayOut) {
  // The marked entities of a few presses, each named by the entity whose marker point it
  // is; a marker on the card strip is the item to use and is left out.
  const auto markedIds = [this](const std::vector<std::string>& ids) {
    std::set<std::string> marked;
    for (int press = 0; press < 8; ++press) {
      quest_->ShowHintArrow();
      for (const TPoint& point : TakeHintMarkerPoints()) {
        if (point.y >= kQuestPanelTop) continue;
        std::string name = "something else";
        for (const std::string& id : ids)
          if (CEntity* entity = Entity(id); entity && CQuestHintEffect(entity).GetPoint() == point) name = id;
        marked.insert(name);
      }
      if (CViewArrow* arrow = CViewArrow::Current()) arrow->SetFinished();
      Settle(2);
    }
    return marked;
  };
  // The magnet and the food box wait in the opened cupboard beside the candle and the
  // chairs: the hint marks one of them, never the door.
  ReachStage(4);
  quest_->SwitchView("hall");
  Settle(40);
  const std::set<std::string> inTheHall =
      markedIds({"magnetthread", "fish_meal", "candle", "chair_pile", "machine", "to_room"});
  EXPECT_FALSE(inTheHall.empty());
  EXPECT_EQ(inTheHall.count("to_room"), 0u);
}

TEST_F(UncleAnswers, TheBooksLineIsDrawnWhereverThePlayerGoesWhileItWaitsItsSecond) {
  // The sprig asks for the book a second after it is made. Within that second the player
  // stays, walks to the hall, or leaves the quest, which saves it, and comes back: the
  // save finishes the wait at once, and the closing quest's line goes with it, but the
  // card of the book has come.
  enum class Then { Stay, WalkToTheHall, SaveAndComeBack };
  const auto drawsTheBooksLine = [] {
    bool drawn = false;
    for (int step = 0; step < 60 && !drawn; ++step) {
      RunGameTime(50);
      CCharacterEffect* uncle = CCharacterEffect::GetCurrent();
      drawn = Says("uncle_talk_book") && uncle->IsDrawn();
    }
    return drawn;
  };
  const struct {
    Then then;
    std::vector<int> afterMs;
  } cases[] = {{Then::Stay, {500}}, {Then::WalkToTheHall, {100, 900}}, {Then::SaveAndComeBack, {100, 500, 900}}};
  for (const auto& [then, timings] : cases) {
    for (const int afterMs : timings) {
      SCOPED_TRACE("case " + std::to_string(static_cast<int>(then)) + ", " + std::to_string(afterMs) + " ms");
      quest_->MarkLeft();  // the next opening starts from the file
      CloseWindow(quest_);
      RunEngineFrame();
      LoadQuest("uncle");
      OpenWindow(quest_);
      ReachStage(2);
      quest_->SetValue("tray", "full", "true");
      Settle();
      quest_->RunGlobal("OnSprigMade", "", "");
      RunGameTime(afterMs);
      if (then == Then::WalkToTheHall) {
        quest_->SwitchView("hall");
        RunFramesWhileSwitching();
      } else if (then == Then::SaveAndComeBack) {
        quest_->SaveQuest();
        CloseWindow(quest_);
        RunEngineFrame();
        LoadQuest("uncle");
        OpenWindow(quest_);
        quest_->EnterLocation();
      }
      if (then != Then::SaveAndComeBack) EXPECT_TRUE(drawsTheBooksLine()) << "the book's line was not drawn";
      EXPECT_EQ(quest_->GetTaskNumber(), 3);
    }
  }
}

TEST_F(UncleAnswers, TheSprigTakenFromItsCardLeavesNoTrapWhenTheCardMovesOn) {
  // The sprig made, the player takes it off its card in the second before the card asks
  // for the book.
  ReachStage(2);
  quest_->SetValue("tray", "full", "true");
  Settle();
  Click(394, 576);  // the apple
  Click(346, 616);  // the leaf
  RunFramesUntil([&] { return quest_->GetValue("tray", "sprig") == "true"; });
  ASSERT_EQ(quest_->GetValue("tray", "sprig"), "true");
  ASSERT_EQ(quest_->GetTaskNumber(), 2);
  auto* panel = CastByTag<CQuestPanel>(quest_->GetPanel());
  ASSERT_NE(panel, nullptr);
  auto* card = CastByTag<CEntityTask>(panel->GetTaskList()->Tasks()[0].get());
  ASSERT_NE(card, nullptr);
  const TVec2 at = card->GetItemPos("sprig") + card->GetItemSize("sprig") * 0.5f;
  const TPoint onCard = panel->LocalToAbsolute(TPoint(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)));
  Click(onCard.x, onCard.y);
  ASSERT_NE(quest_->GetHand(), nullptr);
  ASSERT_EQ(quest_->GetHand()->GetId(), "sprig");

  // The card moves on to the book: a right click empties the hand, and the arrow to the
  // hall leads there.
  RunFramesUntil([&] { return quest_->GetTaskNumber() == 3; });
  ASSERT_EQ(quest_->GetTaskNumber(), 3);
  Settle();
  Send(TInputEvent::RightDown, 600, 300);
  Send(TInputEvent::RightUp, 600, 300);
  EXPECT_EQ(quest_->GetHand(), nullptr) << "the sprig stays in the hand with no way home";
  Click(990, 384);
  RunFramesWhileSwitching();
  RunEngineFrame();
  ASSERT_NE(quest_->GetCurrentView(), nullptr);
  EXPECT_EQ(quest_->GetCurrentView()->GetName(), "hall") << "the room cannot be left";
}

// The uncle says the new sprig goes on the tray after the mug: once the apple and the leaf
// have made it, the room shows it there.
TEST_F(UncleAnswers, TheSprigMadeFromTheAppleAndTheLeafStandsOnTheTray) {
  constexpr uint32_t kLeaf = 0xFF76B041;
  const auto greenOnTheTray = [&](const char* file) {
    CEntity* tray = Entity("tray");
    if (!tray || !tray->GetModel()) return -1;
    const TBatchImage& at = *tray->GetModel();
    const std::vector<uint32_t> screen = ui_test::ReadBackScreen(file);
    int green = 0;
    for (int y = at.y - 60; y < at.y + at.height; ++y)
      for (int x = at.x; x < at.x + at.width; ++x)
        green += ui_test::NearColour(ui_test::ScreenPixel(screen, x, y), kLeaf) ? 1 : 0;
    return green;
  };
  ReachStage(2);
  quest_->SetValue("tray", "full", "true");
  Send(TInputEvent::MouseMove, 500, 300);
  Settle();
  const int before = greenOnTheTray("uncle_tray_before_sprig");
  Click(394, 576);  // the apple
  Click(346, 616);  // the leaf
  RunFramesUntil([&] { return quest_->GetTaskNumber() == 3; });
  ASSERT_EQ(quest_->GetValue("tray", "sprig"), "true");
  Send(TInputEvent::MouseMove, 500, 300);
  Settle();
  EXPECT_GE(greenOnTheTray("uncle_tray_sprig") - before, 60) << "no sprig shows on the tray";
}

TEST_F(UncleAnswers, TheBookTakenBeforeItsCardComesGoesToItsCardOnceItCame) {
  // The book can be had from the moment the sprig is made, a second before its card.
  ReachStage(2);
  quest_->SetValue("tray", "full", "true");
  quest_->SwitchView("hall");
  Settle();
  quest_->RunGlobal("OnSprigMade", "", "");
  CEntity* book = Entity("book");
  ASSERT_NE(book, nullptr);
  Click(462, 618);  // the book off the floor
  ASSERT_EQ(quest_->GetHand(), book);
  RunFramesUntil([&] { return quest_->GetTaskNumber() == 3; });
  ASSERT_EQ(quest_->GetTaskNumber(), 3);
  Settle();
  Send(TInputEvent::RightDown, 600, 300);
  Send(TInputEvent::RightUp, 600, 300);
  EXPECT_EQ(quest_->GetHand(), nullptr);
  EXPECT_EQ(book->GetLocation(), kEntityInPanel);
}

TEST_F(UncleAnswers, AWrongMoveGetsTheUnclesWordOnWhatToDoInstead) {
  ReachStage(3);
  quest_->SetValue("cupboard", "opened", "false");
  quest_->SwitchView("hall");
  RunEngineFrame();
  Click(462, 618);  // the book off the floor
  ASSERT_NE(quest_->GetHand(), nullptr);
  ASSERT_EQ(quest_->GetHand()->GetId(), "book");
  Click(200, 420);  // the shut cupboard
  EXPECT_TRUE(Says("uncle_talk_cupboard_shut"));
  EXPECT_EQ(quest_->GetHand(), Entity("book"));

  Send(TInputEvent::RightDown, 600, 300);
  ReachStage(4);
  Settle();
  CEntity* crank = Entity("ruchka");
  ASSERT_NE(crank, nullptr);
  crank->TakeToHand();
  Click(905, 480);  // the machine, from the hall
  EXPECT_TRUE(Says("uncle_talk_crank_outside"));
}

TEST_F(UncleAnswers, TheUnclesLinesPromiseWhatTheQuestHoldsAndItsLastLineItsEnd) {
  // The first line names every stage to come, and none the quest does not hold.
  const std::string first = Localize("uncle_talk_lamp");
  EXPECT_EQ(first.find("tidy up the rest"), std::string::npos) << first;
  for (const char* stage : {"mug", "tree", "book", "machine"}) EXPECT_NE(first.find(stage), std::string::npos) << stage;
  // The last line speaks of the last stage.
  EXPECT_NE(Localize("uncle_done").find("machine"), std::string::npos) << Localize("uncle_done");
}

// A click the room answers (the lamp lights, the teapot bursts into sparkles, the cellar's
// switch clicks) is no click on nothing: quick clicks on such things leave the wild-click
// alert asleep, while as many on the bare wall set it off.
TEST_F(UncleAnswers, QuickClicksOnWhatTheRoomAnswersDoNotSetOffTheWildClickAlert) {
  const struct {
    const char* room;
    std::vector<const char*> clicked;  // entities, or nothing for the bare wall at (600, 300)
    bool alert;
  } cases[] = {
      {.room = "room", .clicked = {"floor_lamp", "teapot", "floor_lamp", "teapot", "floor_lamp"}, .alert = false},
      {.room = "dark", .clicked = {"switch", "switch", "switch", "switch", "switch"}, .alert = false},
      {.room = "room", .clicked = {nullptr, nullptr, nullptr, nullptr, nullptr}, .alert = true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.room) + (c.alert ? ", the bare wall" : ", " + std::string(c.clicked.front())));
    quest_->SwitchView(c.room);
    Settle(40);  // the budget refills from the last case
    for (const char* id : c.clicked) {
      TPoint at(600, 300);
      if (id) {
        CEntity* entity = Entity(id);
        ASSERT_TRUE(entity && quest_bot::UncleQuestBot::PointOn(*entity, &at)) << "no point reaches '" << id << "'";
      }
      Click(at.x, at.y);
      Settle(2);
    }
    EXPECT_EQ(quest_->GetClickAlert()->IsRunning(), c.alert);
    RunFramesUntil([&] { return !quest_->GetClickAlert()->IsRunning(); });
  }
}

}  // namespace
}  // namespace uncle_test

namespace uncle_test {
namespace {

// Every thing drawn in every room and close-up that a click reaches answers it with an
// empty hand (it is taken, lights, sparkles or gets the uncle's word), at the first stage and
// at the crank's: a click on nothing tells the player the thing is dead. Left out: what is no
// thing of its own (the steam over the teapot, the light ray over the window, shadows, the
// machine's lamps and gauges that light as it runs), and the plant, which the engine never
// lets be picked.
TEST_F(UncleAnswers, EveryThingDrawnInEveryRoomAnswersAClickWithAnEmptyHand) {
  const std::set<std::string> leftOut = {"steam", "shine_ray", "plant"};
  const std::regex noThing("(.*_shad|light[0-9]|stol_light[0-9]|skan[0-9]|lopast[0-9](_blur)?|place_[0-9])");
  // Parts that show a machine's or a puzzle's state and answer through the parts beside
  // them: the gears and the mirror's socket (the crank's hub and the start button), the
  // safe's display (its keys), the fuse room's lamp (the box and the board), the tank's
  // magnet (the water, which drops it).
  const std::set<std::string> shownState = {"shesternya_1",  "shesternya_2", "shesternya_3", "shesternya_4",
                                            "zercalo_place", "screen",       "bulb",         "aqua_magnet"};
  std::vector<std::string> dead;
  int reached = 0;
  for (int stage : {1, 4}) {
    ReachStage(stage);
    for (const char* name : {"room", "hall", "safe", "wires", "dark", "lock_vid", "mechanizm", "create_chair"}) {
      CView* view = quest_->GetView(name);
      ASSERT_NE(view, nullptr) << name;
      const bool closeUp = view->GetViewType() != "base";
      auto enter = [&] {
        if (quest_->GetChildView() && quest_->GetChildView() != view) {
          quest_->GetViewBack()->Close();
          Settle(40);
        }
        if (!closeUp && quest_->GetCurrentView() != view) {
          quest_->SwitchView(name);
          RunFramesUntil([] { return !GetSwitchingFlag(); });
        }
        if (closeUp && quest_->GetChildView() != view) {
          quest_->SwitchView(name);
          RunFramesUntil([&] { return quest_->GetChildView() == view && quest_->GetViewBack()->IsAttached(); });
        }
      };
      enter();
      std::vector<std::string> ids;
      for (CBaseEntity* base : view->Entities())
        if (auto* entity = CastByTag<CEntity>(base); entity && leftOut.count(entity->GetId()) == 0 &&
                                                     shownState.count(entity->GetId()) == 0 &&
                                                     !std::regex_match(entity->GetId(), noThing))
          ids.push_back(entity->GetId());
      for (const std::string& id : ids) {
        enter();
        CEntity* entity = Entity(id);
        TPoint at;
        if (!entity || !quest_bot::UncleQuestBot::PointOn(*entity, &at)) continue;  // hidden, or under another
        ++reached;
        quest_->QuestTalk("uncle_talk_hello", "", "");  // a line no click says
        const float before = quest_->GetClickAlert()->GetBudget();
        Click(at.x, at.y);
        // A click no thing took costs the wild-click budget (and sets the alert off once it
        // is spent), unless the uncle answered it with a line of his own.
        const bool untaken =
            quest_->GetClickAlert()->GetBudget() < before - 0.2f || quest_->GetClickAlert()->IsRunning();
        Settle(2);
        if (untaken && Says("uncle_talk_hello"))
          dead.push_back("stage " + std::to_string(stage) + ", " + name + ": " + id);
        RunFramesUntil([&] { return !quest_->GetClickAlert()->IsRunning(); });
        if (quest_->GetHand()) Send(TInputEvent::RightDown, at.x, at.y);  // what was taken goes back
        Settle(4);
      }
    }
  }
  EXPECT_GT(reached, 40);
  EXPECT_TRUE(dead.empty()) << "clicks on nothing: " << testing::PrintToString(dead);
}

}  // namespace
}  // namespace uncle_test
