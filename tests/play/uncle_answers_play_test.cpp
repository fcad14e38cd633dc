// The demo quest "uncle" answering what a player tries, in the started engine with clicks
// through the program's input hook: the machine close-up's skip at each stage of the
// machine, the hint button with an empty hand and with an item held, the book on the
// shut cupboard and the crank on the machine from the hall (the uncle says what to do
// instead), the task card after the crank is fitted, the uncle's lines that frame
// the quest, and quick clicks on what the room answers, which are no wild clicks.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "anim/core/handle.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/assets/batch.h"
#include "engine/assets/image_file.h"
#include "game/quest/panel/entity_task.h"
#include "game/quest/panel/hint_button2.h"
#include "game/quest/panel/quest_panel.h"
#include "game/quest/panel/static_panel.h"
#include "game/screens/dialogs/complete_window.h"
#include "game/world/clean_entity.h"
#include "game/world/container.h"
#include "game/world/effects/character_effect.h"
#include "game/world/effects/quest_hint_effect.h"
#include "game/world/effects/view_arrow.h"
#include "game/world/hint_button3.h"
#include "game/world/view_back.h"
#include "tests/play/painted_patches.h"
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
  // The entities the hint marks over a number of presses, each named by the entity whose
  // marker point it is ("something else" when none of ids); a marker on the card strip is
  // the item to use and is left out.
  std::set<std::string> MarkedByHint(const std::vector<std::string>& ids, int presses) {
    std::set<std::string> marked;
    for (int press = 0; press < presses; ++press) {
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

// At every stage, and at the sprig's with either half still on the tree, the hint marks
// only what moves the quest on; the leaf too, once the apple is on its card.
TEST_F(UncleAnswers, HintMarksOnlyWhatMovesTheQuestOnAtEveryStage) {
  const std::vector<std::string> room = {"cup", "tray", "apple", "leaf", "tank", "floor_lamp", "teapot", "brush"};
  const struct {
    const char* name;
    std::function<void()> reach;
    std::set<std::string> moveOn;
  } stages[] = {
      {"the mug", [] {}, {"cup", "tray"}},
      {"the sprig, both on the tree",
       [&] {
         Click(888, 230);
         Click(640, 576);
         RunFramesUntil([&] { return quest_->GetTaskNumber() == 2; });
       },
       {"apple", "leaf"}},
      {"the sprig, the apple on its card", [&] { Click(394, 576); }, {"leaf"}},
  };
  Settle();
  for (const auto& stage : stages) {
    SCOPED_TRACE(stage.name);
    stage.reach();
    Settle(20);
    const std::set<std::string> found = MarkedByHint(room, 6);
    EXPECT_FALSE(found.empty()) << "the hint marked nothing";
    for (const std::string& id : found) EXPECT_EQ(stage.moveOn.count(id), 1u) << "the hint marked " << id;
  }
}

TEST_F(UncleAnswers, HintsInTheHallMarkThingsToPickAndNeverTheWayOut) {
  // The magnet and the food box wait in the opened cupboard beside the candle and the
  // chairs: the hint marks one of them, never the door.
  ReachStage(4);
  quest_->SwitchView("hall");
  Settle(40);
  const std::set<std::string> inTheHall =
      MarkedByHint({"magnetthread", "fish_meal", "candle", "chair_pile", "machine", "to_room"}, 8);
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

// A held item pressed on the thing it is for never hears that it does not belong there: the
// thing takes it, or the uncle says what is still missing or how it is done (the brush and
// the broom scrub the window in a drag, so a plain press on it asks how).
TEST_F(UncleAnswers, AnItemPressedOnTheThingItIsForNeverHearsItDoesNotBelongThere) {
  const std::set<std::string> notHere = {"uncle_talk_not_there",   "uncle_talk_cup_wrong", "uncle_talk_book_wrong",
                                         "uncle_talk_tank_wrong",  "uncle_talk_key_wrong", "uncle_talk_crank_wrong",
                                         "uncle_talk_window_wrong"};
  const struct {
    int stage;
    const char* view;
    const char* item;
    const char* target;
  } pairs[] = {
      {1, "room", "cup", "tray"},
      {1, "room", "brush", "window_dirt"},
      {1, "room", "broom", "window_dirt"},
      {1, "create_chair", "seat", "seat_place"},
      {1, "create_chair", "backrest", "backrest_place"},
      {3, "hall", "book", "cupboard"},
      {4, "room", "magnetthread", "tank"},
      {4, "room", "fish_meal", "tank"},
      {4, "lock_vid", "fish_meal", "tank_water"},
      {4, "lock_vid", "magnetthread", "tank_water"},
      {4, "safe", "key_gold", "safe_lock"},
      {4, "hall", "ruchka", "machine"},
      {4, "mechanizm", "ruchka", "crank_hub"},
  };
  for (const auto& [stage, viewName, item, target] : pairs) {
    SCOPED_TRACE(std::string(item) + " on " + target + " at stage " + std::to_string(stage));
    if (quest_->GetTaskNumber() != stage) ReachStage(stage);
    CView* view = quest_->GetView(viewName);
    ASSERT_NE(view, nullptr);
    if (quest_->GetChildView() && quest_->GetChildView() != view) {
      quest_->GetViewBack()->Close();
      Settle(40);
    }
    if (quest_->GetCurrentView() != view && quest_->GetChildView() != view) {
      quest_->SwitchView(viewName);
      RunFramesUntil([&] {
        return !GetSwitchingFlag() && (view->GetViewType() == "base" ||
                                       (quest_->GetChildView() == view && quest_->GetViewBack()->IsAttached()));
      });
    }
    Settle(4);
    CEntity* held = Entity(item);
    CEntity* onto = Entity(target);
    ASSERT_TRUE(held && onto);
    TPoint at;
    if (!quest_bot::UncleQuestBot::PointOn(*onto, &at)) {
      const TBatchImage* model = onto->GetModel();
      ASSERT_NE(model, nullptr);
      at = view->ToScreenPoint(TPoint(model->x + model->width / 2, model->y + model->height / 2));
    }
    // Taken up as a player does where it lies here (a tool then watches for the right
    // click that puts it back), else straight into the hand.
    TPoint on;
    if (held->GetView() == view && quest_bot::UncleQuestBot::PointOn(*held, &on)) Click(on.x, on.y);
    if (quest_->GetHand() != held) held->TakeToHand();
    ASSERT_EQ(quest_->GetHand(), held) << (quest_->GetHand() ? quest_->GetHand()->GetId() : "nothing");
    quest_->QuestTalk("uncle_talk_hello", "", "");  // a line no press says
    Click(at.x, at.y);
    Settle(2);
    for (const std::string& line : notHere) EXPECT_FALSE(Says(line)) << "the uncle says \"" << Localize(line) << "\"";
    if (quest_->GetHand()) {
      Send(TInputEvent::RightDown, at.x, at.y);
      Send(TInputEvent::RightUp, at.x, at.y);
    }
    for (int frame = 0; frame < 30 && quest_->GetHand(); ++frame)
      RunEngineFrame();  // a tool goes home on its next look
    // A chair part turns on a right click instead: it goes home as the hint sends it.
    if (CEntity* still = quest_->GetHand()) still->PutBack();
    Settle(4);
    ASSERT_EQ(quest_->GetHand(), nullptr) << quest_->GetHand()->GetId() << " stays in the hand";
  }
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

// What a player sees a click change: the uncle's word, the hand, the room or close-up shown,
// or some thing of it (a lamp lit, a door opened, a digit typed). Values that move on their
// own (animations, twinkles, fish) are left out.
struct SeenState {
  std::string view, childView, hand, said;
  std::map<std::string, std::string> values;
  bool operator==(const SeenState&) const = default;
};

bool MovesByItself(const std::string& key) {
  static const std::set<std::string> keys = {"animation", "anim", "pos", "x", "y", "angle", "frame", "time"};
  return keys.count(key) > 0;
}

void AddValues(const std::vector<CBaseEntity*>& entities, std::map<std::string, std::string>* values) {
  for (CBaseEntity* base : entities) {
    auto* entity = CastByTag<CDrawableEntity>(base);
    if (!entity) continue;
    for (const auto& [key, value] : entity->Values())
      if (!MovesByItself(key)) (*values)[entity->GetId() + "." + key] = value;
    (*values)[entity->GetId() + ".drawn"] = entity->IsDrawn() ? "1" : "0";
    (*values)[entity->GetId() + ".model"] = entity->GetModel() ? entity->GetModel()->name : "";
    if (auto* container = CastByTag<CContainer>(entity)) AddValues(container->Children(), values);
  }
}

// Things painted into a room's or close-up's picture, listed by hand: a point on each, in the
// view's own coordinates. The patches found below add every other one; they cannot tell
// apart the parts of a close-up whose picture is all one painted thing (the machine).
struct PaintedThing {
  const char* view;
  const char* name;
  TPoint at;
};
const PaintedThing kPaintedThings[] = {
    {"room", "the window's glass", {430, 250}},    {"hall", "the leaf picture", {540, 205}},
    {"hall", "the scarf on its hook", {905, 300}}, {"dark", "the bottle rack", {250, 390}},
    {"dark", "the left barrel", {600, 532}},       {"dark", "the right barrel", {800, 532}},
    {"create_chair", "the hammer", {657, 120}},    {"create_chair", "the saw", {120, 85}},
    {"mechanizm", "the lamp rail", {420, 108}},    {"mechanizm", "the gauge window", {595, 240}},
    {"mechanizm", "the workbench", {300, 545}},    {"safe", "the safe's door", {512, 560}},
    {"safe", "the safe's lock", {676, 368}},       {"wires", "the lamp's lead", {800, 196}},
    {"wires", "the fuse board", {310, 90}},
};

// Painted shadows on the floor: no thing of their own, as the shadows entities cast are not.
const struct {
  const char* view;
  TRect box;
} kPaintedShadows[] = {
    {"room", TRect(112, 546, 298, 574)},  // the floor lamp's
    {"room", TRect(608, 594, 912, 630)},  // the tea table's
};

// The things painted into the view's picture, where a click on them is tried: for each
// patch of the picture that is neither wall nor floor, the point nearest its middle that
// nothing of the view takes (the click reaches only the picture: a thing the view lists
// nowhere, or a strip of it no outline covers), and for each unseen outline that takes a
// click first somewhere on the patch (once a view), the point of it nearest the patch's
// middle. Each is named by the patch's box and what takes it. A patch over most of the
// picture is the close-up's one thing, listed by its parts above.
std::vector<std::pair<std::string, TPoint>> PaintedThingPoints(const CView& view,
                                                               const std::vector<painted_patches::TPatch>& patches) {
  std::vector<std::pair<std::string, TPoint>> points;
  std::set<std::string> outlinesTried;
  const TRect& shown = view.GetAbsRect();
  const TBatchImage* picture = view.GetBackground();
  for (const auto& patch : patches) {
    const int64_t area = int64_t{patch.box.right - patch.box.left} * (patch.box.bottom - patch.box.top);
    if (!picture || area * 2 > int64_t{picture->width} * picture->height) continue;
    const TPoint middle((patch.box.left + patch.box.right) / 2, (patch.box.top + patch.box.bottom) / 2);
    std::map<std::string, std::pair<int, TPoint>> nearest;  // what takes it: distance, point
    for (const TPoint& local : patch.points) {
      const TPoint screen = view.ToScreenPoint(local);
      if (screen.y >= kQuestPanelTop || !shown.Contains(screen)) continue;
      if (std::any_of(std::begin(kPaintedShadows), std::end(kPaintedShadows),
                      [&](const auto& shadow) { return view.GetName() == shadow.view && shadow.box.Contains(local); }))
        continue;
      std::string taker = "nothing over it";
      const auto& entities = view.Entities();
      for (auto it = entities.rbegin(); it != entities.rend() && taker == "nothing over it"; ++it) {
        auto* drawable = CastByTag<CDrawableEntity>(*it);
        const bool outline =
            drawable && !drawable->IsDrawn() && drawable->GetModel() && !drawable->GetModel()->textured;
        if (drawable && !drawable->IsDrawn() && !outline) continue;  // a picture hidden until its time
        if ((*it)->HitTest(local)) taker = outline ? "its outline " + drawable->GetId() : "";
      }
      if (taker.empty()) continue;  // a thing drawn over the picture: clicked as the thing it is
      const int distance = std::abs(local.x - middle.x) + std::abs(local.y - middle.y);
      auto [entry, added] = nearest.try_emplace(taker, distance, screen);
      if (!added && distance < entry->second.first) entry->second = {distance, screen};
    }
    const std::string box = "the painted patch (" + std::to_string(patch.box.left) + "," +
                            std::to_string(patch.box.top) + ")-(" + std::to_string(patch.box.right) + "," +
                            std::to_string(patch.box.bottom) + ")";
    for (const auto& [taker, entry] : nearest)
      if (taker == "nothing over it" || outlinesTried.insert(taker).second)
        points.emplace_back(box + ", " + taker, entry.second);
  }
  return points;
}

// The patches of the view's background picture, read from its atlas page.
std::vector<painted_patches::TPatch> PaintedPatches(const CView& view) {
  const TBatchImage* back = view.GetBackground();
  TBatchItem* item = back && back->atlas ? back->atlas->FindItem(BatchImageId(back->name)) : nullptr;
  TImage page;
  if (!item || !DecodeImageFile("assets/" + item->path, &page)) {
    ADD_FAILURE() << view.GetName() << ": its picture was not found";
    return {};
  }
  constexpr int kStep = 8;
  return painted_patches::FindPaintedPatches(page, item->rect, item->rect.bottom - item->rect.top, kStep);
}

const char* const kViews[] = {"room", "hall", "safe", "wires", "dark", "lock_vid", "mechanizm", "create_chair"};

// Left out as no thing of its own: the steam over the teapot, the light ray over the
// window, shadows, the machine's glows over its painted lamps, the cellar's torch (it
// follows the pointer and takes no click); and the tank's magnet, which the tank draws only
// once it hangs on its thread, when a click dives with it.
bool IsAThing(const std::string& id) {
  static const std::set<std::string> leftOut = {"steam", "shine_ray", "lamp", "aqua_magnet"};
  static const std::regex noThing("(.*_shad|light[0-9]|stol_light[0-9])");
  return leftOut.count(id) == 0 && !std::regex_match(id, noThing);
}

class UncleClickedThings : public UncleAnswers {
 protected:
  SeenState Seen() {
    SeenState state;
    state.view = quest_->GetCurrentView() ? quest_->GetCurrentView()->GetName() : "";
    state.childView = quest_->GetChildView() ? quest_->GetChildView()->GetName() : "";
    state.hand = quest_->GetHand() ? quest_->GetHand()->GetId() : "";
    CCharacterEffect* uncle = CCharacterEffect::GetCurrent();
    const CText* text = uncle && !uncle->IsSilent() ? uncle->Bubble().GetText() : nullptr;
    state.said = text ? text->GetText() : "";
    for (const char* name : kViews) AddValues(quest_->GetView(name)->Entities(), &state.values);
    return state;
  }
  // The room or close-up shown, as the player reaches it.
  void Enter(CView* view) {
    const bool closeUp = view->GetViewType() != "base";
    if (quest_->GetChildView() && quest_->GetChildView() != view) {
      quest_->GetViewBack()->Close();
      Settle(40);
    }
    if (!closeUp && quest_->GetCurrentView() != view) {
      quest_->SwitchView(view->GetName());
      RunFramesUntil([] { return !GetSwitchingFlag(); });
    }
    if (closeUp && quest_->GetChildView() != view) {
      quest_->SwitchView(view->GetName());
      RunFramesUntil([&] { return quest_->GetChildView() == view && quest_->GetViewBack()->IsAttached(); });
    }
  }
  // Whether a click of an empty hand at the screen point changes what a player sees; what
  // it took goes back after.
  bool ClickChangesWhatIsSeen(CView* view, const TPoint& at) {
    Enter(view);
    quest_->QuestTalk("uncle_talk_hello", "", "");  // a line no click says
    Settle(2);
    const SeenState before = Seen();
    Click(at.x, at.y);
    Settle(2);
    const bool changed = !(Seen() == before);
    RunFramesUntil([&] { return !quest_->GetClickAlert()->IsRunning(); });
    if (quest_->GetHand()) Send(TInputEvent::RightDown, at.x, at.y);
    Settle(4);
    return changed;
  }
  void ScrubTheWindow() { ASSERT_TRUE(ScrubsTheWindowClean("brush")); }
  // Scrubs the dirty window with the tool as a player does: takes it up where it stands,
  // holds the button down and rubs it over the glass to and fro, and takes it up again
  // when it went home meanwhile, for a good many strokes; then sends it home. Whether the
  // window came clean.
  bool ScrubsTheWindowClean(const std::string& tool) {
    Enter(quest_->GetView("room"));  // the close-up last looked at shut first
    if (CEntity* still = quest_->GetHand()) still->PutBack();
    Settle(4);
    auto* window = CastByTag<CCleanEntity>(quest_->FindEntity("window_dirt"));
    if (!window) {
      ADD_FAILURE() << "no dirty window";
      return false;
    }
    for (int stroke = 0; stroke < 20 && window->GetValue("clear") != "true"; ++stroke) {
      TPoint on;
      if (!quest_->GetHand() && quest_bot::UncleQuestBot::PointOn(*Entity(tool), &on)) Click(on.x, on.y);
      if (!quest_->GetHand() || quest_->GetHand()->GetId() != tool) {
        ADD_FAILURE() << "the " << tool << " did not come into the hand";
        return false;
      }
      Send(TInputEvent::MouseMove, 324, 134);
      Send(TInputEvent::LeftDown, 324, 134);
      for (int y = 134; y <= 364; y += 16) {
        for (int x = 324; x <= 548; x += 32) Send(TInputEvent::MouseMove, x, y);
        for (int x = 548; x >= 324; x -= 32) Send(TInputEvent::MouseMove, x, y);
      }
      Send(TInputEvent::LeftUp, 324, 134);
      Settle(2);
    }
    Send(TInputEvent::RightDown, 700, 300);
    Send(TInputEvent::RightUp, 700, 300);
    Settle(4);
    return window->GetValue("clear") == "true";
  }
  static std::string Listed(const std::map<std::string, std::string>& found) {
    std::string listed;
    for (const auto& [thing, where] : found) listed += "\n  " + thing + " (" + where + ")";
    return listed;
  }
};

// Every thing drawn in every room and close-up that a click reaches, or painted into its
// picture, answers it with an empty hand at every stage of the quest (it is taken, opens
// something, lights, or gets the uncle's word), on every strip of it above the panel: a
// click that changes nothing a player sees tells him the thing is dead.
// One room or close-up a test: each click is a real one, so all of them at once outlast a
// test's time on a loaded machine.
class UncleClickedThingsInView : public UncleClickedThings, public testing::WithParamInterface<const char*> {};

TEST_P(UncleClickedThingsInView, EveryThingDrawnAnswersAClickWithAnEmptyHandAtEveryStage) {
  const char* name = GetParam();
  const auto patches = PaintedPatches(*quest_->GetView(name));
  std::map<std::string, std::string> dead;  // "view: thing" and the stages it changed nothing at
  for (int stage : {1, 2, 3, 4, 5}) {
    if (stage == 2) quest_->SetValue("tray", "full", "true");
    if (stage == 3) ScrubTheWindow();  // a player has cleaned it by now: the clear window too
    if (stage == 5) quest_->SetValue("screen", "opened", "true");
    ReachStage(stage);
    CView* view = quest_->GetView(name);
    ASSERT_NE(view, nullptr) << name;
    Enter(view);
    // The things: every drawn entity where a click reaches it first, and the painted ones.
    std::vector<std::pair<std::string, TPoint>> things;
    for (CBaseEntity* base : view->Entities())
      if (auto* entity = CastByTag<CEntity>(base); entity && IsAThing(entity->GetId())) {
        TPoint at;
        if (quest_bot::UncleQuestBot::PointOn(*entity, &at)) things.emplace_back(entity->GetId(), at);
      }
    for (const PaintedThing& painted : kPaintedThings)
      if (std::string(painted.view) == name) things.emplace_back(painted.name, view->ToScreenPoint(painted.at));
    for (const auto& painted : PaintedThingPoints(*view, patches)) things.push_back(painted);
    EXPECT_FALSE(things.empty()) << "nothing found to click at stage " << stage;
    for (const auto& [thing, at] : things)
      if (!ClickChangesWhatIsSeen(view, at))
        dead[std::string(name) + ": " + thing] += " stage " + std::to_string(stage);
  }
  EXPECT_TRUE(dead.empty()) << "clicks that change nothing:" << Listed(dead);
}

INSTANTIATE_TEST_SUITE_P(Views, UncleClickedThingsInView, testing::ValuesIn(kViews),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// The tools by the dirty window and the uncle's words about them agree: a tool his lines
// name, or send to the window, scrubs it clean, and the window's own word names each tool
// that does. (A broom sent to the window that only half cleaned it, while he spoke of the
// brush alone, left the player rubbing in vain.)
class UncleWindowTool : public UncleClickedThings, public testing::WithParamInterface<const char*> {
 protected:
  // What the uncle says to a click at the point, with the hand as it is.
  std::string SaidAt(const TPoint& at) {
    quest_->QuestTalk("uncle_talk_hello", "", "");  // a line no click says
    Settle(2);
    Click(at.x, at.y);
    Settle(2);
    const std::string said = Seen().said;
    RunFramesUntil([&] { return !quest_->GetClickAlert()->IsRunning(); });
    return said == Localize("uncle_talk_hello") ? "" : said;
  }
};

TEST_P(UncleWindowTool, TheUnclesWordsNameTheToolThatScrubsTheWindowClean) {
  const std::string tool = GetParam();
  const std::regex namesTheTool("\\b" + tool + "\\b", std::regex::icase);
  Enter(quest_->GetView("room"));
  TPoint window, tray, onTool;
  ASSERT_TRUE(quest_bot::UncleQuestBot::PointOn(*Entity("window_dirt"), &window));
  ASSERT_TRUE(quest_bot::UncleQuestBot::PointOn(*Entity("tray"), &tray));
  ASSERT_TRUE(quest_bot::UncleQuestBot::PointOn(*Entity(tool), &onTool));
  const std::string windowWord = SaidAt(window);  // an empty hand on the dirty window
  Click(onTool.x, onTool.y);
  ASSERT_NE(quest_->GetHand(), nullptr);
  const std::string toolWord = SaidAt(tray);  // where the tool belongs, as the uncle says
  const bool scrubsClean = ScrubsTheWindowClean(tool);

  EXPECT_EQ(std::regex_search(windowWord, namesTheTool), scrubsClean)
      << "the window says \"" << windowWord << "\"; the " << tool << (scrubsClean ? " scrubs" : " does not scrub")
      << " it clean";
  if (toolWord.find("window") != std::string::npos)
    EXPECT_TRUE(scrubsClean) << "the " << tool << " is sent to the window (\"" << toolWord
                             << "\") and does not scrub it clean";
  for (const std::string& line : UncleLinesInTheHouseFile(std::regex("uncle_talk_[a-z_!]+")))
    if (std::regex_search(Localize(line), namesTheTool))
      EXPECT_TRUE(scrubsClean) << line << " names the " << tool << ", which does not scrub the window clean";
}

INSTANTIATE_TEST_SUITE_P(Tools, UncleWindowTool, testing::Values("brush", "broom"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// A thing answers anywhere on its picture, not only on part of it: at the points of its
// picture furthest up, down, left and right where a click reaches it first. A point counts
// only while the thing's middle still answers (a mug taken away, a keypad with nothing to
// clear, answer no more anywhere: that is the check above).
TEST_F(UncleClickedThings, EveryThingAnswersAClickAtTheEdgesOfItsPicture) {
  std::map<std::string, std::string> dead;  // "view: thing" and the points that changed nothing
  for (const char* name : kViews) {
    CView* view = quest_->GetView(name);
    ASSERT_NE(view, nullptr) << name;
    Enter(view);
    std::vector<std::string> ids;
    for (CBaseEntity* base : view->Entities())
      if (auto* entity = CastByTag<CEntity>(base); entity && IsAThing(entity->GetId())) ids.push_back(entity->GetId());
    for (const std::string& id : ids) {
      CEntity* entity = Entity(id);
      if (!entity) continue;
      for (const TPoint& at : quest_bot::UncleQuestBot::EdgePointsOn(*entity)) {
        if (ClickChangesWhatIsSeen(view, at)) continue;
        TPoint middle;
        entity = Entity(id);
        if (entity && quest_bot::UncleQuestBot::PointOn(*entity, &middle) && ClickChangesWhatIsSeen(view, middle))
          dead[std::string(name) + ": " + id] += " " + std::to_string(at.x) + "," + std::to_string(at.y);
      }
    }
  }
  EXPECT_TRUE(dead.empty()) << "points of a thing's picture where a click changes nothing:" << Listed(dead);
}

}  // namespace
}  // namespace uncle_test
