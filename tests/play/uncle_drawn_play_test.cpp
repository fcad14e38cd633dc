// What the demo quest "uncle" draws, read back from the screen in the started engine:
// the route help's three lines at one size and its labelled button inside the panel;
// the mug's shadow gone with the mug; the broom above the quest panel; the panel's items
// named in words, each name's bubble holding its word and gone once the pointer leaves
// the item; the safe's keys clear of its dial and its pressed digits on its display;
// and, while the uncle's machine runs, its lamps still lit, its gauges and fan on screen and the
// uncle's speech bubble clear of the close-up's skip tab; his bubble, while he gives the
// fuse box's clue, clear of the board, the grid, the parts box and the lamp; the cellar's
// torch ending in darkness, not in a hard-edged window; every way's sign seen, the
// cellar's in the dark too, standing out from what lies behind it, and none under the
// cursor of the pointer that came in; every way marked once, by its sign and not again by
// the pointer's cursor; the
// cellar's switch showing whether it is on; the hint's mark on every way as plain as on a thing;
// every line of the uncle's short enough for his bubble.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "anim/models/sprite_anim_model.h"
#include "anim/models/talk_bubble.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/assets/batch.h"
#include "engine/math/vertex.h"
#include "game/quest/panel/entity_task.h"
#include "game/quest/panel/quest_panel.h"
#include "game/quest/panel/static_panel.h"
#include "game/screens/dialogs/modal_text_message.h"
#include "game/world/arrow.h"
#include "game/world/effects/character_effect.h"
#include "game/world/effects/item_hint.h"
#include "game/world/effects/quest_hint_effect.h"
#include "game/world/effects/view_arrow.h"
#include "game/world/puzzles/aquarium.h"
#include "game/world/view_back.h"
#include "game/world/view_tree.h"
#include "platform/runtime/frame_step.h"
#include "tests/play/day_player_bot.h"
#include "tests/play/uncle_quest_bot.h"
#include "tests/play/uncle_quest_fixture.h"
#include "tests/support/game/dialog_readback.h"
#include "tests/support/game/live_dialogs.h"
#include "tests/support/reading_time.h"
#include "tests/ui/screen_snapshot.h"
#include "ui/cursors.h"

namespace uncle_test {
namespace {

using live_dialogs::LiveDialog;

constexpr uint32_t kCream = 0xFFFFF3D6;
constexpr int kPanelTop = 646;

// Where the pointer stands as the player arrives in a room: the middle of a way into it
// from another room, the point the player clicked; the screen's middle for a room no way
// leads into.
TPoint WhereThePlayerComesIn(const CQuestHost& quest, const CView& room) {
  for (CView* from : quest.Views()) {
    for (CEntity* way : from->Arrows()) {
      auto* arrow = CastByTag<CArrow>(way);
      if (from == &room || !arrow || arrow->Areas().empty() || way->GetValue("dest") != room.GetName()) continue;
      const TRect& area = arrow->Areas().front();
      return from->ToScreenPoint(TPoint((area.left + area.right) / 2, (area.top + area.bottom) / 2));
    }
  }
  return TPoint(512, 384);
}

class UncleDrawn : public UncleInTheEngine {
 protected:
  void Settle(int frames = 25) {
    for (int i = 0; i < frames; ++i) RunEngineFrame();
  }
  // The machine's close-up open with the book shelved and the crank still in the
  // cupboard: the stage of the crank.
  void OpenMachineAtTheCrankStage() {
    quest_->SetValue("tray", "sprig", "true");
    quest_->SetValue("cupboard", "book", "true");
    quest_->SetValue("cupboard", "opened", "true");
    quest_->NextTask("4");
    quest_->SwitchView("hall");
    RunEngineFrame();
    Click(905, 480);  // the machine
    RunFramesUntil([&] { return quest_->GetChildView() && quest_->GetViewBack()->IsAttached(); });
    ASSERT_NE(quest_->GetChildView(), nullptr);
  }
  TPoint InCloseUp(int32_t x, int32_t y) const {
    const TRect& at = quest_->GetChildView()->GetAbsRect();
    return TPoint(at.left + x, at.top + y);
  }
  // Frames until the uncle has stopped talking and his bubble is gone.
  void WaitForSilence() {
    RunFramesUntil([] {
      CCharacterEffect* uncle = CCharacterEffect::GetCurrent();
      return !uncle || !uncle->IsDrawn();
    });
  }
};

// Every thing that follows the pointer shows the pointer the game draws, the hand: every
// item the player can hold, while held, and the magnet hung on its thread, which follows
// the pointer across the tank. Without a cursor of its own the system's arrow is left, which
// is not drawn with the scene, and the pointer reads as vanishing under the thing.
TEST_F(UncleDrawn, EveryThingThatFollowsThePointerShowsTheHand) {
  std::ifstream file("assets/quests/quest_uncle/uncle.xml");
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(text.empty());
  // An item goes to the hand by its own Pick (CatchObj), or to its card first (PickObj),
  // from which a click takes it into the hand.
  std::set<std::string> held;
  const std::regex own(
      R"re(<(?:ENTITY|ROTABLE) id="([^"]+)"(?:[^>]*[^>/])?>(?:(?!</?(?:ENTITY|ROTABLE|CONTAINER)\b)[\s\S])*?(?:CatchObj|PickObj)\(myId\))re");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), own); it != std::sregex_iterator(); ++it)
    held.insert((*it)[1]);
  const std::regex named(R"re((?:CatchObj|PickObj)\('([^']+)'\))re");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), named); it != std::sregex_iterator(); ++it)
    held.insert((*it)[1]);
  // A close-up gives scripts of its own too: every part of the chair's is taken by one (the
  // chair's frame gets one as well, but no click takes it).
  const std::regex catchesItself(R"re((?:CatchObj|PickObj)\(myId\))re");
  for (CView* view : quest_->Views())
    for (CBaseEntity* base : view->Entities())
      if (auto* entity = CastByTag<CEntity>(base);
          entity && entity->GetValue("pick") != "false" && std::regex_search(entity->GetScriptText(), catchesItself))
        held.insert(entity->GetId());
  ASSERT_TRUE(held.count("seat") && held.count("backrest"));
  std::vector<std::string> arrowOnly;
  for (const std::string& id : held) {
    CEntity* item = Entity(id);
    ASSERT_NE(item, nullptr) << id;
    const std::string home = item->GetView() ? item->GetView()->GetName() : "";
    item->TakeToHand();
    ASSERT_EQ(quest_->GetHand(), item) << id;
    Send(TInputEvent::MouseMove, 600, 320);
    Send(TInputEvent::MouseMove, 610, 330);
    RunEngineFrame();
    if (GetCursor() != "hand") arrowOnly.push_back(id + " (" + GetCursor() + ")");
    quest_->PushFromHand("true", "true");
    if (quest_->GetHand() == item) item->PutToView(home);  // no card of its own
    RunEngineFrame();
  }

  // The magnet hung on its thread in the tank, following the pointer over the water.
  quest_->SetValue("cupboard", "book", "true");
  quest_->SetValue("cupboard", "opened", "true");
  quest_->SwitchView("room");
  Settle(3);
  TPoint tankAt;
  ASSERT_TRUE(quest_bot::UncleQuestBot::PointOn(*Entity("tank"), &tankAt));
  Click(tankAt.x, tankAt.y);
  RunFramesUntil([&] { return quest_->GetChildView() && quest_->GetViewBack()->IsAttached(); });
  auto* tank = dynamic_cast<CAquarium*>(quest_->GetChildView());
  ASSERT_NE(tank, nullptr);
  Entity("magnetthread")->TakeToHand();
  const TPoint water = tank->ToScreenPoint(TPoint(400, 320));
  Click(water.x, water.y);
  ASSERT_TRUE(tank->IsInited()) << "the magnet was not hung";
  for (const TPoint& at : {tank->ToScreenPoint(TPoint(300, 250)), tank->ToScreenPoint(TPoint(520, 420))}) {
    Send(TInputEvent::MouseMove, at.x, at.y);
    RunEngineFrame();
    if (GetCursor() != "hand")
      arrowOnly.push_back("the hung magnet at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ") (" +
                          GetCursor() + ")");
  }
  EXPECT_TRUE(arrowOnly.empty()) << ::testing::PrintToString(arrowOnly);
}

TEST_F(UncleDrawn, RouteHelpShowsEachLineAtItsOwnSizeAndItsButtonsWordInsideThePanel) {
  CEntity* signpost = PutSignpostInTheRoom();
  ASSERT_NE(signpost, nullptr);
  const TPoint at = quest_->GetCurrentView()->ToScreenPoint(signpost->ModelCentre());
  Click(at.x, at.y);
  RunFramesUntil([] { return LiveDialog<CModalTextMessage>() && LiveDialog<CModalTextMessage>()->IsStarted(); });
  CModalTextMessage* help = LiveDialog<CModalTextMessage>();
  ASSERT_NE(help, nullptr);
  Settle();

  std::vector<int> sizes;
  for (const char* line : {"route1", "route2", "route3"}) {
    auto* text = CastByTag<CText>(help->GetAnimator().GetModel(line));
    ASSERT_NE(text, nullptr) << line;
    EXPECT_EQ(text->GetText(), Localize(line));
    sizes.push_back(text->Style().renderedSize);
  }
  // Each line at its own size: the long third line shrinks to fit its box, the short
  // second one keeps the larger size it fits at.
  EXPECT_GT(sizes[2], 0);
  EXPECT_GT(sizes[1], sizes[2]);

  auto* ok = CastByTag<TPopupButton>(help->FindButton("ok"));
  ASSERT_NE(ok, nullptr);
  // The message's "ok" pictures carry the word themselves: no caption is laid over them.
  auto* caption = CastByTag<CText>(ok->GetAnimator().GetModel("text"));
  EXPECT_TRUE(!caption || caption->GetText().empty()) << "a caption over the word the picture carries";

  const std::vector<uint32_t> screen = ui_test::ReadBackScreen("uncle_route_help");
  // The word's cream letters on the button's face.
  constexpr uint32_t kLetters = 0xFFFFF3D6;
  const TPoint centre = live_dialogs::ButtonCentre(*ok, help->GetAbsRect());
  int lettered = 0;
  for (int y = centre.y - 12; y <= centre.y + 6; ++y)
    for (int x = centre.x - 40; x <= centre.x + 40; ++x)
      lettered += ui_test::NearColour(ui_test::ScreenPixel(screen, x, y), kLetters) ? 1 : 0;
  EXPECT_GT(lettered, 20) << "no word drawn on the button";
  EXPECT_EQ(dialog_readback::PixelsDrawnOutside(help, dialog_readback::BackRect(*help)), 0);
}

TEST_F(UncleDrawn, TheMugsShadowGoesWithTheMugAndTheBroomLiesAboveThePanel) {
  CEntity* shadow = Entity("cup_shad");
  ASSERT_NE(shadow, nullptr);
  const TPoint under = quest_->GetCurrentView()->ToScreenPoint(shadow->ModelCentre());
  Settle();
  const uint32_t withShadow = PixelAt(under.x, under.y);
  Click(888, 230);  // the mug
  ASSERT_NE(quest_->GetHand(), nullptr);
  ASSERT_EQ(quest_->GetHand()->GetId(), "cup");
  Send(TInputEvent::MouseMove, 500, 400);  // the mug in the hand away from its shelf
  Settle();
  auto* left = CastByTag<CDrawableEntity>(quest_->FindEntity("cup_shad"));
  EXPECT_TRUE(!left || !left->IsDrawn()) << "the shadow stayed";
  EXPECT_NE(PixelAt(under.x, under.y), withShadow) << "the shadow's pixels stayed on the screen";

  CEntity* broom = Entity("broom");
  ASSERT_NE(broom, nullptr);
  const TBatchImage* picture = broom->GetModel();
  ASSERT_NE(picture, nullptr);
  EXPECT_LE(quest_->GetCurrentView()->ToScreenPoint(TPoint(0, picture->y + picture->height)).y, kPanelTop)
      << "the broom lies under the panel";
}

TEST_F(UncleDrawn, ThePanelsItemsAreNamedInWords) {
  for (const char* item : {"cup", "apple", "leaf", "book", "ruchka", "start_btn"}) {
    SCOPED_TRACE(item);
    EXPECT_NE(Localize(item), item) << "the item's hover bubble would show its bare id";
  }
}

TEST_F(UncleDrawn, ACardsItemNameBubbleHoldsItsWordAndGoesWhenThePointerLeaves) {
  auto* panel = CastByTag<CQuestPanel>(quest_->GetPanel());
  ASSERT_NE(panel, nullptr);
  ASSERT_FALSE(panel->GetTaskList()->Tasks().empty());
  auto* card = CastByTag<CEntityTask>(panel->GetTaskList()->Tasks()[0].get());
  ASSERT_NE(card, nullptr);
  const TVec2 pos = card->GetItemPos("cup"), size = card->GetItemSize("cup");
  ASSERT_GT(size.x, 0.0f);
  const TPoint item = panel->LocalToAbsolute(
      TPoint(static_cast<int32_t>(pos.x + size.x * 0.5f), static_cast<int32_t>(pos.y + size.y * 0.5f)));
  const auto liveHint = [this]() -> CItemHint* {
    for (CBaseEffect* effect : quest_->Effects().Live())
      if (auto* hint = CastByTag<CItemHint>(effect); hint && !hint->IsFinished()) return hint;
    return nullptr;
  };
  Send(TInputEvent::MouseMove, item.x - 1, item.y);
  Send(TInputEvent::MouseMove, item.x, item.y);
  RunFramesUntil([&] { return liveHint() != nullptr; });
  CItemHint* hint = liveHint();
  ASSERT_NE(hint, nullptr);
  Settle(10);
  auto* word = CastByTag<CText>(hint->GetAnimator().GetModel("bubble_text"));
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(word->GetText(), Localize("cup"));
  const TVec2 bubble = hint->GetAnimator().GetHandleVector("bubble.size");
  EXPECT_GE(bubble.x, static_cast<float>(word->Style().measuredWidth)) << "the word spills out of its bubble";
  EXPECT_GE(bubble.y, static_cast<float>(word->Style().measuredHeight));

  // The pointer goes up into the room, over nothing of the panel's.
  Send(TInputEvent::MouseMove, 500, 300);
  Settle(3);
  EXPECT_EQ(liveHint(), nullptr) << "the name stayed after the pointer left its item";
}

TEST_F(UncleDrawn, TheSafesKeysClearItsDialAndItsPressedDigitsShow) {
  quest_->SwitchView("safe");
  Settle();
  // Between the right column of keys and the dial, the safe's door shows.
  const uint32_t door = 0xFFA7B3BC;
  EXPECT_TRUE(Near(PixelAt(624, 368), door)) << std::hex << PixelAt(624, 368);
  const uint32_t digit = 0xFF78E68C;  // the display's green
  const auto greenOnTheDisplay = [&] {
    int green = 0;
    for (int y = 172; y < 226; ++y)
      for (int x = 404; x < 620; ++x) green += Near(PixelAt(x, y), digit) ? 1 : 0;
    return green;
  };
  Click(446, 274);  // 1
  Click(578, 390);  // 9
  Send(TInputEvent::MouseMove, 200, 300);
  Settle(3);
  EXPECT_GT(greenOnTheDisplay(), 40) << "the pressed digits do not show";
}

TEST_F(UncleDrawn, WhileTheMachineRunsItsLampsGaugesAndFanStayAndTheBubbleClearsTheSkipTab) {
  OpenMachineAtTheCrankStage();
  WaitForSilence();
  CViewBack* frame = quest_->GetViewBack();
  ASSERT_TRUE(frame->IsSkipEnabled());
  Send(TInputEvent::MouseMove, 400, 600);
  Settle();
  const std::vector<uint32_t> quiet = ui_test::ReadBackScreen("uncle_machine_quiet");

  // The crank from the cupboard fitted on the hub: the uncle says to press start.
  CEntity* crank = Entity("ruchka");
  ASSERT_NE(crank, nullptr);
  crank->TakeToHand();
  ASSERT_EQ(quest_->GetHand(), crank);
  const TPoint hub = InCloseUp(110, 436);
  Click(hub.x, hub.y);
  ASSERT_EQ(quest_->GetValue("crank_mount", "fitted"), "true");
  Send(TInputEvent::MouseMove, 400, 600);
  Settle(8);
  CCharacterEffect* uncle = CCharacterEffect::GetCurrent();
  ASSERT_NE(uncle, nullptr);
  ASSERT_FALSE(uncle->IsSilent());
  const std::vector<uint32_t> talking = ui_test::ReadBackScreen("uncle_machine_talk");
  // The skip tab: its plate around (513, 62), 180 by 56.
  int covered = 0;
  for (int y = 40; y <= 84; y += 2)
    for (int x = 430; x <= 596; x += 2)
      covered += ui_test::NearColour(ui_test::ScreenPixel(talking, x, y), ui_test::ScreenPixel(quiet, x, y)) ? 0 : 1;
  EXPECT_EQ(covered, 0) << "the speech bubble covers the skip tab";

  WaitForSilence();
  const TPoint start = InCloseUp(708, 458);
  Click(start.x, start.y);
  ASSERT_EQ(quest_->GetValue("start_btn", "started"), "true");
  Send(TInputEvent::MouseMove, 400, 600);
  Settle(30);  // the lamps fade down to their flicker
  ASSERT_NE(quest_->GetChildView(), nullptr);
  const std::vector<uint32_t> running = ui_test::ReadBackScreen("uncle_machine_running");
  // The lamps on the cream rail, a gauge bar in its window and a fan blade in its
  // housing: none of them fades into the cream behind it.
  struct TPart {
    const char* name;
    int x, y;
  };
  for (const TPart& part : {TPart{"lamp 1", 200, 108}, TPart{"lamp 4", 392, 108}, TPart{"lamp 8", 648, 108},
                            TPart{"gauge bar 3", 598, 172}, TPart{"fan blade", 625, 335}}) {
    const TPoint at = InCloseUp(part.x, part.y);
    EXPECT_FALSE(ui_test::NearColour(ui_test::ScreenPixel(running, at.x, at.y), kCream))
        << part.name << " vanished while the machine runs";
  }
  // Every lamp lit before the start stays lit while the gears turn: its bulb keeps its
  // colour, whatever its glow does.
  for (int lamp = 0; lamp < 8; ++lamp) {
    const TPoint at = InCloseUp(200 + 64 * lamp, 108);
    EXPECT_TRUE(ui_test::NearColour(ui_test::ScreenPixel(running, at.x, at.y), ui_test::ScreenPixel(quiet, at.x, at.y)))
        << "lamp " << lamp + 1 << " went out when the machine started: " << std::hex
        << ui_test::ScreenPixel(quiet, at.x, at.y) << " before, " << ui_test::ScreenPixel(running, at.x, at.y) << " after";
  }
}

// Once started the machine runs with its display lit, at every frame until its close-up
// shuts, for at least as long as the uncle's line about it takes to read: its scanner's
// bars went grey as it started and the close-up shut before the line could be read.
TEST_F(UncleDrawn, TheMachineRunsWithItsDisplayLitForAsLongAsItsLineTakesToRead) {
  OpenMachineAtTheCrankStage();
  WaitForSilence();
  CEntity* crank = Entity("ruchka");
  ASSERT_NE(crank, nullptr);
  crank->TakeToHand();
  const TPoint hub = InCloseUp(110, 436);
  Click(hub.x, hub.y);
  ASSERT_EQ(quest_->GetValue("crank_mount", "fitted"), "true");
  Send(TInputEvent::MouseMove, 400, 600);
  WaitForSilence();
  // A lit bar is coloured; an unlit one shows the display's grey-brown slot.
  const auto lit = [](uint32_t pixel) {
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return std::max({r, g, b}) - std::min({r, g, b}) >= 70;
  };
  // The lower part of each of the display's five bars, left of its shine.
  std::vector<TPoint> bars;
  for (int bar = 0; bar < 5; ++bar) bars.push_back(InCloseUp(526 + 32 * bar, 214));
  std::vector<uint32_t> screen(1024 * 768);
  const auto unlitBars = [&] {
    GpuReadPixels(0, 0, 1024, 768, screen.data());
    std::string unlit;
    for (size_t bar = 0; bar < bars.size(); ++bar)
      if (!lit(ui_test::ScreenPixel(screen, bars[bar].x, bars[bar].y))) unlit += " " + std::to_string(bar + 1);
    return unlit;
  };
  ASSERT_EQ(unlitBars(), "") << "the display is not lit before the start";

  constexpr int kStepMs = 40;
  SetFixedFrameStepMs(kStepMs);
  const TPoint start = InCloseUp(708, 458);
  Click(start.x, start.y);
  RunEngineFrame();
  ASSERT_EQ(quest_->GetValue("start_btn", "started"), "true");
  CCharacterEffect* uncle = CCharacterEffect::GetCurrent();
  const CText* said = uncle && !uncle->IsSilent() ? uncle->Bubble().GetText() : nullptr;
  const std::string line = said ? said->GetText() : "";
  int ranMs = 0;
  std::string firstUnlit;
  for (; ranMs < 20000 && quest_->GetChildView() && !quest_->GetViewBack()->IsHiding(); ranMs += kStepMs) {
    const std::string unlit = unlitBars();
    if (!unlit.empty() && firstUnlit.empty()) firstUnlit = "bars" + unlit + " at " + std::to_string(ranMs) + " ms";
    RunEngineFrame();
  }
  SetFixedFrameStepMs(-1);
  ASSERT_FALSE(line.empty()) << "the machine started without a word";
  EXPECT_GE(ranMs, testing_support::ReadingTimeMs(line)) << "the close-up shut while \"" << line << "\" was read";
  EXPECT_EQ(firstUnlit, "") << "the display went grey while the machine ran";
}

TEST_F(UncleDrawn, TheFuseBoxDrawsItsWiresAndTheCornerLaidOnOne) {
  quest_->SwitchView("wires");
  Send(TInputEvent::MouseMove, 900, 400);
  Settle();
  // Row 4 of the board: the red wire climbs column 1 from its source, the blue one column 6.
  const std::vector<uint32_t> board = ui_test::ReadBackScreen("uncle_wires");
  EXPECT_TRUE(ui_test::RowShows(board, 292, 360, 376, 0xFFE4572E)) << "the red wire is not drawn";
  EXPECT_TRUE(ui_test::RowShows(board, 292, 600, 616, 0xFF29A19C)) << "the blue wire is not drawn";

  // The corner laid on the red wire at row 2 turns it right along the row.
  CEntity* corner = Entity("corner_rd");
  ASSERT_NE(corner, nullptr);
  corner->TakeToHand();
  Click(368, 196);
  Send(TInputEvent::MouseMove, 900, 400);
  Settle();
  const std::vector<uint32_t> turned = ui_test::ReadBackScreen("uncle_wires_turned");
  EXPECT_TRUE(ui_test::RowShows(turned, 196, 440, 700, 0xFFE4572E)) << "the turned wire is not drawn along its row";
}

// Every corner laid on the fuse board is drawn on its cell: the middle of what its
// picture shows (the pixels that change when it is hidden) within a pixel of the cell's
// middle, for each of the four corners. They were drawn 6 px left of their cells, under
// the wire they bend.
TEST_F(UncleDrawn, EveryCornerLaidOnTheFuseBoardIsDrawnOnItsCell) {
  quest_->SwitchView("wires");
  Send(TInputEvent::MouseMove, 900, 400);
  Settle();
  const TPoint origin(296, 76);  // the board's first cell, 48 px a side
  // The red wire turned right, then up; the blue one left, then up.
  const struct {
    const char* piece;
    int row, column;
  } laid[] = {{"corner_rd", 2, 1}, {"corner_lu", 2, 4}, {"corner_ld", 5, 6}, {"corner_ru", 5, 3}};
  for (const auto& c : laid) {
    SCOPED_TRACE(c.piece);
    CEntity* corner = Entity(c.piece);
    ASSERT_NE(corner, nullptr);
    const TPoint middle(origin.x + c.column * 48 + 24, origin.y + c.row * 48 + 24);
    corner->TakeToHand();
    Click(middle.x, middle.y);
    Send(TInputEvent::MouseMove, 900, 400);
    Settle();
    ASSERT_EQ(quest_->GetHand(), nullptr) << "the wires did not take the corner";
    const std::vector<uint32_t> shown = ui_test::ReadBackScreen(std::string("uncle_wires_") + c.piece);
    corner->SetDraw(false);
    Settle(1);
    const std::vector<uint32_t> hidden = ui_test::ReadBackScreen(std::string("uncle_wires_") + c.piece + "_hidden");
    corner->SetDraw(true);
    int32_t left = 1024, top = 768, right = -1, bottom = -1;
    for (int32_t y = middle.y - 60; y <= middle.y + 60; ++y)
      for (int32_t x = middle.x - 60; x <= middle.x + 60; ++x)
        if (ui_test::ScreenPixel(shown, x, y) != ui_test::ScreenPixel(hidden, x, y)) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    ASSERT_GE(right, left) << "the corner is not seen";
    // Twice the middle of the changed pixels' box against twice the cell's.
    EXPECT_NEAR(left + right, 2 * middle.x, 2) << "drawn over x " << left << ".." << right;
    EXPECT_NEAR(top + bottom, 2 * middle.y, 2) << "drawn over y " << top << ".." << bottom;
  }
}

TEST_F(UncleDrawn, WhileTheUncleGivesTheFuseBoxsClueHisBubbleCoversNoPartOfThePuzzle) {
  quest_->SwitchView("wires");
  Send(TInputEvent::MouseMove, 900, 400);
  Settle(40);
  CCharacterEffect* uncle = CCharacterEffect::GetCurrent();
  ASSERT_NE(uncle, nullptr);
  ASSERT_FALSE(uncle->IsSilent());
  auto* bubble = CastByTag<CTalkBubble>(uncle->Animator().GetModel("bubble"));
  ASSERT_NE(bubble, nullptr);
  const TVec2 centre = bubble->pos.GetValue(), outer = bubble->GetPoint();
  const TRect covered(static_cast<int32_t>(centre.x - outer.x / 2), static_cast<int32_t>(centre.y - outer.y / 2),
                      static_cast<int32_t>(centre.x + outer.x / 2), static_cast<int32_t>(centre.y + outer.y / 2));
  CView* wires = quest_->GetCurrentView();
  ASSERT_EQ(wires->GetName(), "wires");
  for (CBaseEntity* entity : wires->Entities()) {
    int hits = 0;
    for (int32_t y = covered.top; y <= covered.bottom; y += 4)
      for (int32_t x = covered.left; x <= covered.right; x += 4) hits += entity->HitTest(TPoint(x, y)) ? 1 : 0;
    EXPECT_EQ(hits, 0) << "the bubble (" << covered.left << ", " << covered.top << ")-(" << covered.right << ", "
                       << covered.bottom << ") covers '" << entity->GetId() << "'";
  }
}

TEST_F(UncleDrawn, TheCellarsTorchFadesIntoTheDarkInsteadOfEndingInAHardEdgedWindow) {
  quest_->SwitchView("dark");
  Settle(2);
  const TPoint torch(500, 330);
  Send(TInputEvent::MouseMove, torch.x, torch.y);
  Settle();
  const std::vector<uint32_t> cellar = ui_test::ReadBackScreen("uncle_dark_torch");
  CView* dark = quest_->GetCurrentView();
  ASSERT_EQ(dark->GetType(), "DARK");
  const int32_t halfWidth = std::stoi(dark->GetFlag("x")) / 2, halfHeight = std::stoi(dark->GetFlag("y")) / 2;
  // Just inside the window the darkness leaves, all round: as dark as outside it.
  int lit = 0;
  for (int32_t d = -halfWidth + 2; d <= halfWidth - 2; d += 4)
    for (int32_t y : {torch.y - halfHeight + 1, torch.y + halfHeight - 2})
      lit += ui_test::ScreenPixel(cellar, torch.x + d, y) & 0x00E0E0E0u ? 1 : 0;
  for (int32_t d = -halfHeight + 2; d <= halfHeight - 2; d += 4)
    for (int32_t x : {torch.x - halfWidth + 1, torch.x + halfWidth - 2})
      lit += ui_test::ScreenPixel(cellar, x, torch.y + d) & 0x00E0E0E0u ? 1 : 0;
  EXPECT_EQ(lit, 0) << "the torch's window shows a hard edge";
  EXPECT_NE(ui_test::ScreenPixel(cellar, torch.x, torch.y) & 0x00E0E0E0u, 0u) << "the torch lights nothing";
}

// Every way's sign shows on the screen in every room of the house, with the pointer where
// the player comes in (the middle of a way into the room): in the dark cellar the torch
// follows the pointer, so a way back anywhere else stays black until the player finds it.
// The screen changes where the sign stands when it is hidden.
TEST_F(UncleDrawn, EveryWaysSignShowsWhereThePlayerComesIntoItsRoom) {
  for (CView* view : quest_->Views()) {
    if (view->GetViewType() != "base") continue;
    SCOPED_TRACE(view->GetName());
    // The pointer rests where the player clicked the way in, and moves no more.
    const TPoint arrival = WhereThePlayerComesIn(*quest_, *view);
    Send(TInputEvent::MouseMove, arrival.x, arrival.y);
    quest_->SwitchView(view->GetName());
    Settle(2);
    for (CBaseEntity* base : view->Entities()) {
      auto* sign = CastByTag<CEntity>(base);
      const TBatchImage* model = sign ? sign->GetModel() : nullptr;
      if (!model || sign->GetValue("way").empty()) continue;
      Settle(1);
      const std::vector<uint32_t> shown = ui_test::ReadBackScreen("uncle_way_" + sign->GetId());
      sign->SetDraw(false);
      Settle(1);
      const std::vector<uint32_t> hidden = ui_test::ReadBackScreen("uncle_way_" + sign->GetId() + "_hidden");
      sign->SetDraw(true);
      const TPoint from = view->ToScreenPoint(TPoint(model->x, model->y));
      int changed = 0;
      for (int32_t y = from.y; y < from.y + model->height; ++y)
        for (int32_t x = from.x; x < from.x + model->width; ++x)
          changed += ui_test::ScreenPixel(shown, x, y) != ui_test::ScreenPixel(hidden, x, y) ? 1 : 0;
      EXPECT_GT(changed, model->width * model->height / 8) << "the sign '" << sign->GetId() << "' is not seen";
    }
  }
}

// Every way's sign stands out from what lies behind it, in every room, the cellar's in
// the torch's light: of the pixels its arrow's fill covers (its picture's texels inside
// the line round it, found through the drawn quad), at least four fifths differ from the
// scene behind them by a colour distance of 80 or more (of 441). On a post of its own
// colour only the line round it showed.
TEST_F(UncleDrawn, EveryWaysSignStandsOutFromWhatLiesBehindIt) {
  constexpr int kDistance = 80;
  WaitForSilence();
  for (CView* view : quest_->Views()) {
    if (view->GetViewType() != "base") continue;
    // A room fills the screen unmoved: its points are the screen's.
    ASSERT_EQ(view->ToScreenPoint(TPoint(100, 100)), TPoint(100, 100));
    quest_->SwitchView(view->GetName());
    Settle(2);
    for (CBaseEntity* base : view->Entities()) {
      auto* sign = CastByTag<CEntity>(base);
      if (!sign || !sign->GetModel() || sign->GetValue("way").empty()) continue;
      SCOPED_TRACE(view->GetName() + ", the sign " + sign->GetId());
      // The pointer on the sign, as a player finds it (in the cellar the torch lights it),
      // its cursor hidden.
      const TPoint on = sign->ModelCentre();
      Send(TInputEvent::MouseMove, on.x, on.y);
      SetCursor("none");
      Settle(2);
      auto* arrow = CastByTag<CSpriteAnimModel>(sign->GetAnimator()->GetModel("arrow"));
      ASSERT_NE(arrow, nullptr);
      Settle(1);
      const std::vector<uint32_t> shown = ui_test::ReadBackScreen("uncle_sign_" + sign->GetId());
      // The quad as drawn in that frame: corners 0, 1 and 2 span it, 3 lies opposite 0.
      const std::vector<TVertex> quad = arrow->GetSprite()->BufferVertices();
      const TTexture* texture = arrow->GetSprite()->GetTexture().Get();
      ASSERT_TRUE(quad.size() >= 4 && texture);
      sign->SetDraw(false);
      Settle(1);
      const std::vector<uint32_t> behind = ui_test::ReadBackScreen("uncle_sign_" + sign->GetId() + "_behind");
      sign->SetDraw(true);
      const float edge = 2.5f / static_cast<float>(texture->GetWidth()),
                  edgeV = 2.5f / static_cast<float>(texture->GetHeight());
      const float ax = quad[1].x - quad[0].x, ay = quad[1].y - quad[0].y;
      const float bx = quad[2].x - quad[0].x, by = quad[2].y - quad[0].y;
      const float det = ax * by - ay * bx;
      ASSERT_NE(det, 0.0f);
      int covered = 0, standing = 0;
      for (int32_t y = 0; y < kPanelTop; ++y)
        for (int32_t x = 0; x < 1024; ++x) {
          const float px = static_cast<float>(x) + 0.5f - quad[0].x, py = static_cast<float>(y) + 0.5f - quad[0].y;
          const float a = (px * by - py * bx) / det, b = (ax * py - ay * px) / det;
          if (a < 0.0f || a > 1.0f || b < 0.0f || b > 1.0f) continue;
          const float u = quad[0].u + a * (quad[1].u - quad[0].u) + b * (quad[2].u - quad[0].u);
          const float v = quad[0].v + a * (quad[1].v - quad[0].v) + b * (quad[2].v - quad[0].v);
          // The fill: texels two and a half inside the picture's edge, past the chocolate
          // line every sign draws round itself.
          bool fill = true;
          for (const auto& [du, dv] :
               {std::pair{-edge, 0.0f}, {edge, 0.0f}, {0.0f, -edgeV}, {0.0f, edgeV}, {0.0f, 0.0f}})
            fill = fill && texture->IsOpaqueAt(std::clamp(u + du, 0.0f, 1.0f), std::clamp(v + dv, 0.0f, 1.0f));
          if (!fill) continue;
          ++covered;
          const uint32_t c = ui_test::ScreenPixel(shown, x, y), d = ui_test::ScreenPixel(behind, x, y);
          int squared = 0;
          for (int shift : {0, 8, 16}) {
            const int channel = static_cast<int>((c >> shift) & 0xFF) - static_cast<int>((d >> shift) & 0xFF);
            squared += channel * channel;
          }
          standing += squared >= kDistance * kDistance ? 1 : 0;
        }
      ASSERT_GT(covered, 0) << "the sign covers no pixel";
      EXPECT_GE(standing * 5, covered * 4)
          << standing << " of the " << covered << " pixels the sign's fill covers stand out from the scene behind it";
    }
  }
}

// The pointer that clicked a way into a room (on that way's sign, or the way's middle) rests there as the room opens,
// its way cursor drawn from it down and right: no way sign of the room may lie under that cursor, or the player sees
// two arrows on one spot, as in the cellar.
TEST_F(UncleDrawn, NoWaySignOfARoomLiesUnderTheCursorOfThePointerThatCameIn) {
  constexpr int kCursorSize = 32;
  const auto signsOf = [](const CView& view, const std::string& way) {
    std::vector<TRect> drawn;
    for (CBaseEntity* base : view.Entities()) {
      auto* sign = CastByTag<CEntity>(base);
      const TBatchImage* model = sign ? sign->GetModel() : nullptr;
      if (!model || sign->GetValue("way").empty() || (!way.empty() && sign->GetValue("way") != way)) continue;
      const TPoint from = view.ToScreenPoint(TPoint(model->x, model->y));
      drawn.emplace_back(from.x, from.y, from.x + model->width, from.y + model->height);
    }
    return drawn;
  };
  for (CView* from : quest_->Views()) {
    for (CEntity* way : from->Arrows()) {
      auto* arrow = CastByTag<CArrow>(way);
      CView* room = quest_->GetView(way->GetValue("dest"));
      if (!arrow || arrow->Areas().empty() || !room || room == from) continue;
      SCOPED_TRACE(from->GetName() + " to " + room->GetName());
      const TRect& area = arrow->Areas().front();
      // Where the player clicks the way: its sign's middle and the way's middle.
      std::vector<TPoint> clicked;
      for (const TRect& sign : signsOf(*from, way->GetId()))
        clicked.emplace_back((sign.left + sign.right) / 2, (sign.top + sign.bottom) / 2);
      clicked.push_back(from->ToScreenPoint(TPoint((area.left + area.right) / 2, (area.top + area.bottom) / 2)));
      for (const TPoint& at : clicked) {
        const TRect cursor(at.x, at.y, at.x + kCursorSize, at.y + kCursorSize);
        for (const TRect& sign : signsOf(*room, ""))
          EXPECT_FALSE(cursor.left < sign.right && sign.left < cursor.right && cursor.top < sign.bottom &&
                       sign.top < cursor.bottom)
              << "a click at (" << at.x << ", " << at.y << ") leaves its cursor over the sign at (" << sign.left << ", "
              << sign.top << ")";
      }
    }
  }
}

// A way is marked once, by its one sign: over the way the pointer shows the hand every
// clickable thing of the house shows, not a way cursor, which draws the sign's own arrow
// a second time beside it (in the dark cellar the torch lit the two arrows together).
TEST_F(UncleDrawn, EveryWayIsMarkedOnceByItsSignAndNotAgainByThePointer) {
  std::set<std::string> wayCursors;
  for (CView* view : quest_->Views())
    for (CEntity* way : view->Arrows()) wayCursors.insert(way->GetValue("type"));
  for (CView* view : quest_->Views()) {
    if (view->GetViewType() != "base") continue;
    quest_->SwitchView(view->GetName());
    Settle(2);
    for (CEntity* way : view->Arrows()) {
      auto* arrow = CastByTag<CArrow>(way);
      if (!arrow) continue;
      SCOPED_TRACE(view->GetName() + ", the way " + way->GetId());
      int signs = 0;
      for (CBaseEntity* base : view->Entities()) {
        auto* sign = CastByTag<CEntity>(base);
        signs += sign && sign->GetModel() && sign->GetValue("way") == way->GetId() ? 1 : 0;
      }
      EXPECT_EQ(signs, 1) << "the way has " << signs << " signs";
      int arrows = 0;
      TPoint first;
      std::string shown;
      for (const TRect& area : arrow->Areas())
        for (int32_t y = area.top + 2; y < area.bottom; y += 12)
          for (int32_t x = area.left + 2; x < area.right; x += 12) {
            const TPoint at = view->ToScreenPoint(TPoint(x, y));
            Send(TInputEvent::MouseMove, at.x, at.y);
            if (wayCursors.count(GetCursor()) && arrows++ == 0) {
              first = at;
              shown = GetCursor();
            }
          }
      EXPECT_EQ(arrows, 0) << "the pointer turns into a way's arrow over the way, first at (" << first.x << ", "
                           << first.y << "): " << shown;
    }
  }
}

// The hint towards another room marks the way as plainly as it marks a thing: in every
// room, on every way's edge, the way's arrow changes about as much of the screen around it
// as a thing's burst put on the same spot (at least four fifths: the sparks fly at random).
TEST_F(UncleDrawn, TheHintsMarkOnEveryWayShowsAsPlainlyAsItsMarkOnAThing) {
  // How much of the screen a hint's mark changes around a point: the pixels within 100 of
  // it that differ clearly from the scene without the mark, at the most over its first second.
  const auto markedPixels = [&](CBaseEffect* mark, const TPoint& at) {
    const std::vector<uint32_t> bare = ui_test::ReadBackScreen("uncle_hint_bare");
    quest_->AddEffect(mark);
    int most = 0;
    for (int sample = 0; sample < 4; ++sample) {
      RunGameTime(200);
      const std::vector<uint32_t> marked = ui_test::ReadBackScreen("uncle_hint_marked");
      int changed = 0;
      for (int32_t y = std::max(0, at.y - 100); y < std::min(kPanelTop, at.y + 100); ++y)
        for (int32_t x = std::max(0, at.x - 100); x < std::min(1024, at.x + 100); ++x) {
          const uint32_t a = ui_test::ScreenPixel(bare, x, y), b = ui_test::ScreenPixel(marked, x, y);
          int difference = 0;
          for (int shift : {0, 8, 16})
            difference += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
          changed += difference > 120 ? 1 : 0;
        }
      most = std::max(most, changed);
    }
    quest_->FinishEffects();
    RunGameTime(200);
    return most;
  };
  WaitForSilence();
  for (CView* view : quest_->Views()) {
    if (view->GetViewType() != "base") continue;
    quest_->SwitchView(view->GetName());
    Settle(2);
    for (CEntity* way : view->Arrows()) {
      for (const TEdgeArrowPlace& edge : EdgeArrowPlaces()) {
        if (way->GetValue("type") != edge.type) continue;
        SCOPED_TRACE(view->GetName() + ", the way " + way->GetId());
        const TPoint at(edge.x, edge.y);
        const int thing = markedPixels(new CQuestHintEffect(quest_->GetPool(), at.x, at.y), at);
        const int shown = markedPixels(new CViewArrow(quest_->GetPool(), edge.angle, at.x, at.y), at);
        EXPECT_GE(shown * 5, thing * 4) << "the way's mark changes " << shown << " pixels, a thing's " << thing;
      }
    }
  }
}

// A hint's mark stays long enough to be found: a thing's burst and a way's arrow, each put
// on an empty spot of the living room, still change a fair part of the screen around it
// (a fifth of the most they change in their first second) at every half second up to
// kShownSeconds, so a player who looks from the Hint button to the scene still finds it.
TEST_F(UncleDrawn, EveryHintMarkStaysOnTheScreenForSeveralSeconds) {
  constexpr int kShownSeconds = 5;
  WaitForSilence();
  quest_->SwitchView("living");
  Settle(2);
  const TPoint at(512, 300);
  const auto changedAround = [&](const std::vector<uint32_t>& bare) {
    const std::vector<uint32_t> marked = ui_test::ReadBackScreen("uncle_hint_marked");
    int changed = 0;
    for (int32_t y = at.y - 100; y < at.y + 100; ++y)
      for (int32_t x = at.x - 100; x < at.x + 100; ++x) {
        const uint32_t a = ui_test::ScreenPixel(bare, x, y), b = ui_test::ScreenPixel(marked, x, y);
        int difference = 0;
        for (int shift : {0, 8, 16})
          difference += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
        changed += difference > 120 ? 1 : 0;
      }
    return changed;
  };
  struct TMark {
    const char* name;
    CBaseEffect* (*make)(TTexturePool*, const TPoint&);
  } marks[] = {
      {"a thing's burst",
       [](TTexturePool* pool, const TPoint& p) -> CBaseEffect* { return new CQuestHintEffect(pool, p.x, p.y); }},
      {"a way's arrow",
       [](TTexturePool* pool, const TPoint& p) -> CBaseEffect* { return new CViewArrow(pool, 0.0f, p.x, p.y); }},
  };
  for (const TMark& mark : marks) {
    SCOPED_TRACE(mark.name);
    const std::vector<uint32_t> bare = ui_test::ReadBackScreen("uncle_hint_bare");
    quest_->AddEffect(mark.make(quest_->GetPool(), at));
    std::vector<int> shown;  // pixels changed at each half second
    for (int half = 1; half <= kShownSeconds * 2; ++half) {
      RunGameTime(500);
      shown.push_back(changedAround(bare));
    }
    const int first = std::max(shown[0], shown[1]);
    ASSERT_GT(first, 0) << "the mark never showed";
    for (size_t half = 2; half < shown.size(); ++half)
      EXPECT_GE(shown[half] * 5, first) << "at " << (half + 1) * 0.5 << " s the mark changes " << shown[half]
                                        << " pixels, in its first second " << first;
    quest_->FinishEffects();
    RunGameTime(200);
  }
}

// Every line the uncle says (those of the house's file, and the tank's own) fits his
// bubble in a few lines of its type: a longer one was not read before it went.
TEST_F(UncleDrawn, EveryLineTheUncleSaysFitsInAFewLines) {
  constexpr int kMostLines = 4;
  const std::set<std::string> lines = UncleLinesInTheHouseFile(std::regex("uncle_talk_[a-z_!]+"));
  CCharacterEffect* uncle = CCharacterEffect::GetCurrent();
  ASSERT_NE(uncle, nullptr);
  CText* bubble = uncle->Bubble().GetText();
  ASSERT_NE(bubble, nullptr);
  // The height of one line and what each further line adds (words added until the text
  // breaks onto a second line); half a line more for letters that reach further down.
  std::string filler = "Ag";
  bubble->SetText(filler);
  const int oneLine = bubble->Style().measuredHeight;
  int twoLines = oneLine;
  for (int words = 0; words < 100 && twoLines == oneLine; ++words) {
    filler += " Ag";
    bubble->SetText(filler);
    twoLines = bubble->Style().measuredHeight;
  }
  ASSERT_GT(twoLines, oneLine);
  const int most = oneLine + (twoLines - oneLine) * (kMostLines - 1) + (twoLines - oneLine) / 2;
  for (const std::string& line : lines) {
    uncle->Say(line, 1.0f);
    EXPECT_LE(bubble->Style().measuredHeight, most)
        << "'" << line << "' takes more than " << kMostLines << " lines: " << Localize(line);
  }
}

// Every line the uncle says stays up long enough to read it: a second and a half to notice
// the bubble, then 15 characters a second. Every line goes through the quest's one place
// that sets its time (its Say); the cellar's switch line is also said by a real click.
TEST_F(UncleDrawn, EveryLineTheUncleSaysStaysUpLongEnoughToRead) {
  constexpr int kStepMs = 40;
  // Each frame's line is read from the uncle, not from the screen: most frames stay undrawn.
  day_bot::FixedStepScope step(kStepMs);
  std::ifstream file(testing_support::SourceDir() / "assets/quests/quest_uncle/uncle.xml");
  const std::string quest((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::regex talk("QuestTalk\\(");
  EXPECT_EQ(std::distance(std::sregex_iterator(quest.begin(), quest.end(), talk), std::sregex_iterator()), 1)
      << "a line said around the one place that sets its time";
  const auto readingMs = [](const std::string& line) { return testing_support::ReadingTimeMs(Localize(line)); };
  // Stays up until the reading time has passed.
  const auto staysUp = [&](const std::string& line) {
    const int ms = readingMs(line);
    for (int passed = kStepMs; passed < ms; passed += kStepMs) {
      RunEngineFrame();
      if (!Says(line)) return passed;
    }
    return ms;
  };
  std::set<std::string> lines;
  const std::regex named("uncle_talk_[a-z_!]+");
  for (auto it = std::sregex_iterator(quest.begin(), quest.end(), named); it != std::sregex_iterator(); ++it)
    lines.insert(it->str());
  for (const std::string& line : lines) {
    quest_->RunGlobal("Say", line, "");
    EXPECT_EQ(staysUp(line), readingMs(line)) << "'" << line << "' gone before it is read: " << Localize(line);
  }

  quest_->SwitchView("dark");
  Settle(2);
  CEntity* lever = Entity("switch");
  ASSERT_NE(lever, nullptr);
  const TPoint at = quest_->GetCurrentView()->ToScreenPoint(lever->ModelCentre());
  Send(TInputEvent::MouseMove, at.x, at.y);
  Settle();
  Click(at.x, at.y);
  RunEngineFrame();
  ASSERT_TRUE(Says("uncle_talk_dark_done"));
  EXPECT_EQ(staysUp("uncle_talk_dark_done"), readingMs("uncle_talk_dark_done")) << "the cellar's switch line";
}

// The uncle speaks to the player as himself: every line he says (what the house's file has
// him say or show under his portrait, and the tank's own) names him by no third-person
// word. The welcome said "Uncle left the room in a muddle - help him tidy up."
TEST_F(UncleDrawn, EveryLineTheUncleSaysSpeaksAsHimself) {
  const std::set<std::string> lines =
      UncleLinesInTheHouseFile(std::regex("(Say|QuestTalk|ModalTextMessage)\\('([a-z_!]+)'"), 2);
  ASSERT_TRUE(lines.count("uncle_welcome"));
  const std::regex thirdPerson("\\b(uncle|he|him|his|himself)\\b", std::regex::icase);
  for (const std::string& line : lines)
    EXPECT_FALSE(std::regex_search(Localize(line), thirdPerson)) << "'" << line << "': " << Localize(line);
}

// The cellar's switch turned on shows it: lever down and its lamp lit, another picture
// than the one it is found with.
TEST_F(UncleDrawn, TheCellarsSwitchShowsItIsOnOnceClicked) {
  quest_->SwitchView("dark");
  Settle(2);
  CEntity* lever = Entity("switch");
  ASSERT_NE(lever, nullptr);
  const std::string off = lever->GetModel()->name;
  const TPoint at = quest_->GetCurrentView()->ToScreenPoint(lever->ModelCentre());
  Send(TInputEvent::MouseMove, at.x, at.y);
  Settle(2);
  Click(at.x, at.y);
  Settle(2);
  ASSERT_EQ(Entity("lamp"), nullptr) << "the click did not switch the light on";
  EXPECT_NE(lever->GetModel()->name, off) << "the switch looks the same on and off";
}

// Every thing standing in a container of the house rests on its shelf: each flat stretch
// of the thing's drawn bottom lies on the shelf's top, within a pixel or two, neither
// above it (a crank hovering over the safe's shelf read as floating in the air, its thin
// bar too) nor below it (a candle's saucer hung over the shelf's front edge). The shelf's
// top, under each column, is the first row below the thing's top where the container's
// back stops showing.
TEST_F(UncleDrawn, EveryThingStandingInAContainerRestsOnItsShelf) {
  constexpr int kMostOff = 2;
  constexpr int kFlatRun = 8;  // columns of one bottom row that make a flat stretch
  struct TStanding {
    const char* view;
    const char* thing;
    const char* setup;  // what puts the thing on its shelf, as the quest's scripts do
    uint32_t back;      // the container's back, which shows in a gap under the thing
  } standing[] = {
      {"safe", "ruchka", "SetValue('screen', 'opened', 'true') Show('safe_open', 'true') Show('ruchka', 'true')",
       0xFF5B3A29},
      {"hall", "book",
       "SetValue('cupboard', 'opened', 'true') GlueOn('cupboard', 'book') SetModel('book', 'hall.book', 'true')",
       0xFF7A4E36},
      {"hall", "magnetthread", "SetValue('cupboard', 'opened', 'true')", 0xFF7A4E36},
      {"hall", "fish_meal", "SetValue('cupboard', 'opened', 'true')", 0xFF7A4E36},
      {"hall", "candle", "SetValue('cupboard', 'opened', 'true')", 0xFF7A4E36},
  };
  WaitForSilence();
  Send(TInputEvent::MouseMove, 1000, 60);  // the pointer away from every thing
  for (const TStanding& c : standing) {
    SCOPED_TRACE(std::string(c.view) + ", " + c.thing);
    quest_->SwitchView(c.view);
    quest_->RunScriptChunk(c.setup);
    Settle(3);
    auto* thing = CastByTag<CDrawableEntity>(quest_->FindEntity(c.thing));
    ASSERT_NE(thing, nullptr);
    ASSERT_TRUE(thing->IsDrawn());
    const std::vector<uint32_t> with = ui_test::ReadBackScreen(std::string("uncle_standing_") + c.thing);
    thing->SetDraw(false);
    Settle(1);
    const std::vector<uint32_t> without = ui_test::ReadBackScreen("uncle_standing_without");
    thing->SetDraw(true);
    // Under each column of the thing's picture, its top and bottom drawn rows.
    ASSERT_TRUE(thing->GetModel() && thing->GetView());
    const TBatchImage& picture = *thing->GetModel();
    const TPoint corner = thing->GetView()->ToScreenPoint(TPoint(picture.x, picture.y));
    std::vector<int> top(1024, -1), bottom(1024, -1);
    for (int y = std::max(0, corner.y); y < std::min(kPanelTop, corner.y + picture.height); ++y)
      for (int x = std::max(0, corner.x); x < std::min(1024, corner.x + picture.width); ++x)
        if (!Near(ui_test::ScreenPixel(with, x, y), ui_test::ScreenPixel(without, x, y))) {
          if (top[x] < 0) top[x] = y;
          bottom[x] = y;
        }
    ASSERT_TRUE(std::any_of(bottom.begin(), bottom.end(), [](int y) { return y >= 0; })) << "the thing is not drawn";
    std::vector<std::string> off;
    for (int x = 0; x < 1024;) {
      int run = 1;
      while (bottom[x] >= 0 && x + run < 1024 && bottom[x + run] == bottom[x]) ++run;
      if (bottom[x] >= 0 && run >= kFlatRun) {
        const int middle = x + run / 2;
        int shelf = top[middle];
        while (shelf < kPanelTop && Near(ui_test::ScreenPixel(without, middle, shelf), c.back)) ++shelf;
        const int above = shelf - 1 - bottom[x];  // rows of back between the stretch and the shelf
        if (std::abs(above) > kMostOff)
          off.push_back("columns " + std::to_string(x) + "-" + std::to_string(x + run - 1) + ": bottom row " +
                        std::to_string(bottom[x]) + ", shelf's top " + std::to_string(shelf));
      }
      x += run;
    }
    EXPECT_TRUE(off.empty()) << ::testing::PrintToString(off);
  }
}

}  // namespace
}  // namespace uncle_test
