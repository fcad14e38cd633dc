// The demo quest "uncle" answering a player's wrong moves, in the started engine with
// clicks through the program's input hook: a held item used where it does not belong
// gets the uncle's word on what to do instead and stays in the hand; the fish biting the
// thread get his word as they bite, not on the click that feeds them; a fuse piece goes
// back into its box on a right click, and the way back takes clicks again; the pieces
// taken from the box are laid on the wires where the board's picture draws its cells.
// The fish tank's close-up has its skip, as the other close-ups of puzzles have; the
// silver key fished by mistake falls back with the uncle's word, and the magnet still
// dives for the gold one; once that is on its card the close-up shuts. A key the magnet
// holds when the thread is bitten sinks with it and lies whole in the sand. A fuse piece the
// wires refuse gets his word too, and an item is held only where something takes it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "game/quest/panel/entity_task.h"
#include "game/quest/panel/quest_panel.h"
#include "game/quest/panel/static_panel.h"
#include "game/world/arrow.h"
#include "game/world/effects/character_effect.h"
#include "game/world/effects/quest_hint_effect.h"
#include "game/world/effects/view_arrow.h"
#include "game/world/hint_button3.h"
#include "game/world/puzzles/aquarium.h"
#include "game/world/puzzles/wire_map.h"
#include "game/world/view.h"
#include "game/world/view_back.h"
#include "game/screens/dialogs/complete_window.h"
#include "platform/runtime/frame_step.h"
#include "tests/support/game/live_dialogs.h"
#include "tests/play/uncle_quest_bot.h"
#include "tests/play/uncle_quest_fixture.h"
#include "tests/support/reading_time.h"
#include "tests/ui/screen_snapshot.h"

namespace uncle_test {
namespace {

using live_dialogs::LiveDialog;

class UncleWrongMoves : public UncleInTheEngine {
 protected:
  void ReachStage(int stage) {
    if (stage >= 2) quest_->SetValue("tray", "full", "true");
    if (stage >= 3) quest_->SetValue("tray", "sprig", "true");
    if (stage >= 4) {
      quest_->SetValue("cupboard", "book", "true");
      quest_->SetValue("cupboard", "opened", "true");
    }
    if (stage > 1) quest_->NextTask(std::to_string(stage));
  }
  // A point where a click reaches the entity first, on the screen.
  TPoint On(const std::string& id) {
    CEntity* entity = Entity(id);
    TPoint at(-1, -1);
    EXPECT_TRUE(entity && quest_bot::UncleQuestBot::PointOn(*entity, &at)) << "no point reaches '" << id << "'";
    return at;
  }
  // The middle of the entity's picture, where a player clicks it, on the screen.
  TPoint OnItsPicture(const std::string& id) {
    CEntity* entity = Entity(id);
    EXPECT_TRUE(entity && entity->GetModel() && entity->GetView()) << "'" << id << "' draws nothing";
    if (!entity || !entity->GetModel() || !entity->GetView()) return TPoint(-1, -1);
    return entity->GetView()->ToScreenPoint(entity->ModelCentre());
  }
  void OpenCloseUp(const std::string& opener) {
    const TPoint at = On(opener);
    Click(at.x, at.y);
    RunFramesUntil([&] { return quest_->GetChildView() && quest_->GetViewBack()->IsAttached(); });
  }

  // The tank's close-up opened from the room, at the stage that fishes for the key.
  CAquarium* OpenTheTankAtTheKeyStage() {
    ReachStage(4);
    quest_->SwitchView("room");
    Settle();
    OpenCloseUp("tank");
    return dynamic_cast<CAquarium*>(quest_->GetChildView());
  }

  // The food box taken into the tank, poured into the water or not, and the tank shut:
  // the box is on its card and the hand free.
  void ShutTheTankWithTheFoodBox(bool poured) {
    CAquarium* tank = OpenTheTankAtTheKeyStage();
    ASSERT_NE(tank, nullptr);
    TSafePointer<CEntity*> box(Entity("fish_meal"));
    ASSERT_TRUE(box.IsSet());
    box->TakeToHand();
    if (poured) {
      const TPoint water = tank->ToScreenPoint(TPoint(400, 320));
      Click(water.x, water.y);
      Settle(30);
      ASSERT_TRUE(tank->IsMeal());
    }
    quest_->CloseView("lock_vid");
    RunFramesUntil([&] { return quest_->GetChildView() == nullptr; });
    Settle(30);
    EXPECT_EQ(quest_->GetHand(), nullptr) << "the food box stays in the hand";
    ASSERT_TRUE(box.IsSet()) << "the food box is gone";
    EXPECT_EQ(box->GetLocation(), kEntityInPanel);
  }

  // What the panel's cards draw: each item's picture, or its gray outline while it waits;
  // an item taken or used up draws nothing.
  std::string CardStrip() {
    auto* panel = CastByTag<CQuestPanel>(quest_->GetPanel());
    CStaticPanel* list = panel ? panel->GetTaskList() : nullptr;
    std::string strip;
    if (!list) return strip;
    for (const auto& task : list->Tasks())
      if (auto* card = CastByTag<CEntityTask>(task.get()))
        for (const auto& item : card->Items()) {
          if (!item->filled)
            strip += " " + item->id + ":gray";
          else if (item->entity.IsSet())
            strip += " " + item->id;
        }
    return strip;
  }
  // The machine's card, which holds the tank's magnet and food box.
  CEntityTask* MachineCard() {
    auto* panel = CastByTag<CQuestPanel>(quest_->GetPanel());
    CStaticPanel* list = panel ? panel->GetTaskList() : nullptr;
    if (!list) return nullptr;
    for (const auto& task : list->Tasks())
      if (auto* card = CastByTag<CEntityTask>(task.get()); card && card->FindItem("fish_meal")) return card;
    return nullptr;
  }
  // Where and how big the card draws the item: its sprite's centre and scale.
  struct TDrawnOnCard {
    TVec2 centre;
    float scale = 0.0f;
  };
  TDrawnOnCard DrawnOnCard(const std::string& id) {
    CEntityTask* card = MachineCard();
    TPanelItem* item = card ? card->FindItem(id) : nullptr;
    if (!item || !item->sprite) return {};
    return {item->sprite->pos.GetValue(), item->sprite->scale.GetValue()};
  }
  // A press on the item's picture on the machine's card, as a player takes it.
  void TakeFromTheCard(const std::string& id) {
    auto* panel = CastByTag<CQuestPanel>(quest_->GetPanel());
    CEntityTask* card = MachineCard();
    ASSERT_TRUE(panel && card);
    const TVec2 at = card->GetItemPos(id) + card->GetItemSize(id) * 0.5f;
    const TPoint onCard = panel->LocalToAbsolute(TPoint(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)));
    Send(TInputEvent::MouseMove, onCard.x, onCard.y);
    Settle(40);  // the hovered item grows to its full size
    Click(onCard.x, onCard.y);
    Settle(2);
  }
  // The magnet and the food box gone from the hall to their card.
  void PutTheTanksItemsOnTheirCard() {
    quest_->SwitchView("hall");
    Settle();
    for (const char* id : {"magnetthread", "fish_meal"}) {
      ASSERT_NE(Entity(id), nullptr) << id;
      Entity(id)->SetDraw(true);
      Entity(id)->TakeToHand();
      RightClick();
      RunFramesUntil([&] { return Entity(id)->GetLocation() == kEntityInPanel; });
      ASSERT_EQ(Entity(id)->GetLocation(), kEntityInPanel) << id;
    }
  }
  // The item taken up where it lies and sent to its card, as a right click sends it.
  void PutOnItsCard(const std::string& id) {
    CEntity* item = Entity(id);
    ASSERT_NE(item, nullptr) << id;
    item->SetDraw(true);
    item->TakeToHand();
    RightClick();
    RunFramesUntil([&] { return item->GetLocation() == kEntityInPanel; });
    ASSERT_EQ(item->GetLocation(), kEntityInPanel) << id;
  }
  // The safe open on its code, the crank lying in it.
  void OpenTheSafe() {
    quest_->SetValue("screen", "unlocked", "true");
    quest_->SetValue("screen", "opened", "true");
    Entity("ruchka")->SetDraw(true);
  }
  void RightClick() {
    Send(TInputEvent::RightDown, 600, 300);
    Send(TInputEvent::RightUp, 600, 300);
  }
  void ShutTheTank() { quest_->CloseView("lock_vid"); }
  void AskForAHint() { quest_->ShowHintArrow(); }
  void ClickTheSkip() {
    CHintButton3* skip = quest_->GetViewBack()->GetSkipButton();
    RunFramesUntil([skip] { return skip->IsStateOff(); });
    const TVec2 face = skip->GetPos() + skip->GetSize() * 0.5f;
    Click(static_cast<int32_t>(face.x), static_cast<int32_t>(face.y));
  }

  // The fuse room with its box opened, its pieces lying ready to take.
  void OpenTheFuseBox() {
    quest_->SwitchView("wires");
    Settle();
    ASSERT_EQ(quest_->GetCurrentView()->GetName(), "wires");
    const TPoint box = On("box");
    Click(box.x, box.y);
    Settle();
  }
  // Takes the piece from the box and clicks it on the board's cell: the panel's picture
  // draws its 48 px cells from 16 px inside its edge.
  void LayPiece(const char* pieceId, int row, int column) {
    CView* wires = quest_->GetCurrentView();
    const TBatchImage* panel = wires->GetLayer("panel");
    ASSERT_NE(panel, nullptr);
    CEntity* piece = Entity(pieceId);
    ASSERT_NE(piece, nullptr);
    const TPoint at = On(pieceId);
    Click(at.x, at.y);
    Settle();
    ASSERT_EQ(quest_->GetHand(), piece);
    const TPoint cell = wires->ToScreenPoint(TPoint(panel->x + 16 + column * 48 + 24, panel->y + 16 + row * 48 + 24));
    Send(TInputEvent::MouseMove, cell.x, cell.y);
    Settle(2);
    Click(cell.x, cell.y);
  }
};

TEST_F(UncleWrongMoves, AHeldItemWhereItDoesNotBelongGetsTheUnclesWordAndStaysInTheHand) {
  const struct {
    int stage;
    const char* room;
    const char* held;
    const char* target;
    const char* line;
    TPoint at = TPoint(0, 0);  // where on the screen, when not the middle of the target's picture
    bool chairMended = false;
  } cases[] = {
      {1, "room", "cup", "teapot", "uncle_talk_cup_wrong"},
      {1, "room", "cup", "tank", "uncle_talk_cup_wrong"},
      {1, "room", "cup", "tree", "uncle_talk_cup_wrong"},
      {3, "hall", "book", "chair_pile", "uncle_talk_book_wrong"},
      {3, "hall", "book", "machine", "uncle_talk_book_wrong"},
      {4, "room", "magnetthread", "tree", "uncle_talk_tank_wrong"},
      {4, "room", "magnetthread", "tank", "uncle_talk_tank_first"},
      {4, "room", "fish_meal", "tank", "uncle_talk_tank_first"},
      {4, "room", "key_gold", "teapot", "uncle_talk_key_wrong"},
      {4, "safe", "key_gold", "the safe's body", "uncle_talk_key_wrong", TPoint(320, 160)},
      {4, "safe", "key_gold", "d5", "uncle_talk_key_keypad"},
      {4, "hall", "ruchka", "chair_pile", "uncle_talk_crank_wrong"},
      // The mended chair's back, above the pile's outline.
      {4, "hall", "ruchka", "the mended chair", "uncle_talk_crank_wrong",
       quest_->GetView("hall")->ToScreenPoint(TPoint(690, 470)), true},
      {4, "room", "brush", "tree", "uncle_talk_window_wrong"},
  };
  int stage = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.held) + " on " + c.target);
    if (c.stage != stage) ReachStage(stage = c.stage);  // a stage again would clear the cards
    if (c.chairMended)
      quest_->RunScriptChunk("SetModel('chair_pile', 'hall.chair', 'true') SetValue('chair_pile', 'fixed', 'true')");
    quest_->SwitchView(c.room);
    Settle();
    quest_->QuestTalk("uncle_talk_hello", "", "");
    const TPoint at = c.at.x > 0 ? c.at : OnItsPicture(c.target);
    CEntity* held = Entity(c.held);
    ASSERT_NE(held, nullptr);
    if (held->GetValue("home").empty()) {
      held->TakeToHand();
    } else {  // a tool is taken up where it stands, and goes back there on a right click
      const TPoint tool = On(c.held);
      Click(tool.x, tool.y);
      Settle();
    }
    ASSERT_EQ(quest_->GetHand(), held);
    Click(at.x, at.y);
    EXPECT_TRUE(Says(c.line)) << "the uncle said nothing of it";
    EXPECT_EQ(quest_->GetHand(), held) << "the item left the hand";
    Send(TInputEvent::RightDown, 600, 300);
    Send(TInputEvent::RightUp, 600, 300);
    RunFramesUntil([&] { return quest_->GetHand() == nullptr; });
    EXPECT_EQ(quest_->GetHand(), nullptr) << "a right click left the item in the hand";
  }
}

// A way takes no click while an item is held: clicked so, it gets the uncle's word on
// putting the item away, and the item stays in the hand; with the hand emptied by a right
// click, the same click takes the way.
TEST_F(UncleWrongMoves, AWayClickedWithAnItemInTheHandGetsTheUnclesWordAndOpensOnceTheHandIsEmpty) {
  struct TWay {
    std::string room, id, dest;
    TPoint middle;
  };
  std::vector<TWay> ways;
  for (CView* view : quest_->Views())
    for (CEntity* entry : view->Arrows()) {
      auto* arrow = CastByTag<CArrow>(entry);
      ASSERT_NE(arrow, nullptr);
      const TRect& area = arrow->Areas().front();
      ways.push_back({view->GetName(), arrow->GetId(), arrow->GetValue("dest"),
                      TPoint((area.left + area.right) / 2, (area.top + area.bottom) / 2)});
    }
  ASSERT_GE(ways.size(), 8u);
  CEntity* cup = Entity("cup");
  ASSERT_NE(cup, nullptr);
  for (const TWay& way : ways) {
    SCOPED_TRACE("way '" + way.id + "' in " + way.room);
    quest_->SwitchView(way.room);
    Settle();
    ASSERT_EQ(quest_->GetCurrentView()->GetName(), way.room);
    const TPoint at = quest_->GetCurrentView()->ToScreenPoint(way.middle);
    cup->SetDraw(true);
    cup->TakeToHand();
    quest_->QuestTalk("uncle_talk_hello", "", "");
    Send(TInputEvent::MouseMove, at.x, at.y);
    Settle(2);
    Click(at.x, at.y);
    Settle(2);
    EXPECT_TRUE(Says("uncle_talk_hands_full")) << "the uncle said nothing of the full hand";
    EXPECT_EQ(quest_->GetHand(), cup) << "the item left the hand";
    EXPECT_EQ(quest_->GetCurrentView()->GetName(), way.room) << "the way opened with an item in the hand";
    Send(TInputEvent::RightDown, 600, 300);
    Send(TInputEvent::RightUp, 600, 300);
    Settle();
    ASSERT_EQ(quest_->GetHand(), nullptr);
    Send(TInputEvent::MouseMove, at.x, at.y);
    Settle(2);
    Click(at.x, at.y);
    RunFramesUntil([&] { return quest_->GetCurrentView()->GetName() == way.dest; });
    EXPECT_EQ(quest_->GetCurrentView()->GetName(), way.dest) << "the way did not open with an empty hand";
  }
}

// Every item the quest puts in the hand, clicked on every thing drawn in a room where it
// can be held: what does not take it gets the uncle's word, never silence.
TEST_F(UncleWrongMoves, EveryThingARoomShowsThatRefusesAHeldItemGetsTheUnclesWord) {
  const struct {
    int stage;
    const char* held;
    const char* home;  // where it lies before its card holds it, or "" if found anywhere
    std::vector<std::string> rooms;
    std::vector<std::string> takers;  // what takes the item: its right move
  } items[] = {
      {1, "cup", "", {"room"}, {"tray"}},
      {3, "book", "", {"hall"}, {"cupboard"}},
      {4, "magnetthread", "hall", {"room", "hall", "safe"}, {}},
      {4, "fish_meal", "hall", {"room", "hall", "safe"}, {}},
      {4, "key_gold", "", {"room", "hall", "safe"}, {}},
      {4, "ruchka", "safe", {"room", "hall", "safe"}, {"machine"}},
  };
  std::string silent;
  int stage = 1;
  for (const auto& item : items) {
    if (item.stage != stage) ReachStage(stage = item.stage);  // a stage again would clear the cards
    quest_->SetValue("cupboard", "opened", "true");
    quest_->SetValue("screen", "opened", "true");
    if (*item.home) {  // taken up where it lies, it goes to its card
      quest_->SwitchView(item.home);
      Settle();
      if (CEntity* lying = Entity(item.held); lying && lying->GetLocation() == kEntityInView) {
        lying->SetDraw(true);
        lying->TakeToHand();
        Send(TInputEvent::RightDown, 600, 300);
        Send(TInputEvent::RightUp, 600, 300);
        Settle();
      }
    }
    for (const std::string& room : item.rooms) {
      quest_->SwitchView(room);
      Settle();
      CView* view = quest_->GetCurrentView();
      ASSERT_EQ(view->GetName(), room);
      std::vector<std::string> targets;
      for (CBaseEntity* base : view->Entities()) {
        CEntity* entity = dynamic_cast<CEntity*>(base);
        if (entity && entity->GetId() != item.held) targets.push_back(entity->GetId());
      }
      for (const std::string& target : targets) {
        if (std::find(item.takers.begin(), item.takers.end(), target) != item.takers.end()) continue;
        CEntity* entity = Entity(target);
        TPoint at;
        if (!entity || !quest_bot::UncleQuestBot::PointOn(*entity, &at)) continue;  // not to be clicked
        CEntity* held = Entity(item.held);
        ASSERT_NE(held, nullptr) << item.held << " in " << room << " before " << target;
        held->SetDraw(true);
        held->TakeToHand();
        ASSERT_EQ(quest_->GetHand(), held);
        quest_->QuestTalk("uncle_talk_hello", "", "");
        Send(TInputEvent::MouseMove, at.x, at.y);
        Settle(2);
        Click(at.x, at.y);
        Settle(2);
        CCharacterEffect* uncle = CCharacterEffect::GetCurrent();
        const CText* line = uncle ? uncle->Bubble().GetText() : nullptr;
        const bool spoke = uncle && !uncle->IsSilent() && line && line->GetText() != Localize("uncle_talk_hello");
        if (quest_->GetHand() == held && !spoke)
          silent += std::string("\n  ") + item.held + " on " + target + " in " + room;
        Send(TInputEvent::RightDown, 600, 300);
        Send(TInputEvent::RightUp, 600, 300);
        Settle();
        if (quest_->GetCurrentView() != view) {  // a way taken: back to the room
          quest_->SwitchView(room);
          Settle();
        }
      }
    }
  }
  EXPECT_TRUE(silent.empty()) << "the uncle said nothing of:" << silent;
}

TEST_F(UncleWrongMoves, AClickOnTheChairsLegsGetsTheUnclesWordOnWhatGoesOnThem) {
  quest_->SwitchView("hall");
  Settle();
  OpenCloseUp("chair_pile");
  CView* bench = quest_->GetChildView();
  ASSERT_NE(bench, nullptr);
  ASSERT_EQ(bench->GetName(), "create_chair");
  const TBatchImage* frame = bench->GetLayer("frame");
  ASSERT_NE(frame, nullptr);
  // Low on the frame, under the seat's place: a leg.
  const TPoint leg = bench->ToScreenPoint(TPoint(frame->x + 24, frame->y + frame->height - 20));
  Click(leg.x, leg.y);
  EXPECT_TRUE(Says("uncle_talk_chair_legs"));
  EXPECT_EQ(quest_->GetHand(), nullptr) << "the frame was taken up";
}

// The machine's close-up opened, and its button pressed, before its crank is fitted: while
// the crank is locked in the safe the uncle sends the player there, as soon as the close-up
// opens (as the tank, opened with nothing to do in it, gets his word); once the safe is open
// he says where the crank goes.
// Mends: the machine opened before the safe showed nothing to do in it and said nothing.
TEST_F(UncleWrongMoves, TheMachinesCloseUpAndButtonWithoutItsCrankNameWhatIsStillToDo) {
  ReachStage(4);
  const struct {
    const char* stage;
    std::function<void()> reach;
    const char* opened;  // the word as the close-up opens: none while its step lies in it
    const char* line;
  } cases[] = {
      {"the safe shut", [] {}, "uncle_talk_crank", "uncle_talk_crank"},
      {"the safe open, its crank in it", [this] { OpenTheSafe(); }, "uncle_talk_crank_in_safe",
       "uncle_talk_crank_in_safe"},
      {"the crank on its card", [this] { PutOnItsCard("ruchka"); }, nullptr, "uncle_talk_crank_hub"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stage);
    ASSERT_NO_FATAL_FAILURE(c.reach());
    quest_->SwitchView("hall");
    Settle();
    quest_->QuestTalk("uncle_talk_hello", "", "");
    OpenCloseUp("machine");
    ASSERT_NE(quest_->GetChildView(), nullptr);
    if (c.opened) EXPECT_TRUE(Says(c.opened)) << "the machine opened without the uncle's word";
    const TPoint button = On("start_btn");
    Click(button.x, button.y);
    Settle(2);
    EXPECT_TRUE(Says(c.line));
    quest_->CloseView("mechanizm");
    RunFramesUntil([&] { return quest_->GetChildView() == nullptr; });
  }
}

TEST_F(UncleWrongMoves, TheFishBitingTheThreadGetTheUnclesWordAsTheyBiteAndNotWhenFed) {
  CAquarium* tank = OpenTheTankAtTheKeyStage();
  ASSERT_NE(tank, nullptr);
  quest_->QuestTalk("uncle_talk_hello", "", "");
  tank->CutThread();
  EXPECT_TRUE(Says("uncle_talk_aqua")) << "the bite got no word as it happened";
  EXPECT_EQ(Localize("uncle_talk_aqua").find("again"), std::string::npos) << Localize("uncle_talk_aqua");

  // The food box in the water: the fish are fed, and the scolding does not answer it.
  quest_->QuestTalk("uncle_talk_hello", "", "");
  CEntity* food = Entity("fish_meal");
  ASSERT_NE(food, nullptr);
  food->TakeToHand();
  const TPoint water = tank->ToScreenPoint(TPoint(400, 320));
  Click(water.x, water.y);
  EXPECT_EQ(quest_->GetHand(), nullptr) << "the food did not go into the water";
  EXPECT_TRUE(Says("uncle_talk_hello")) << "the feeding click was scolded";
}

TEST_F(UncleWrongMoves, TheSilverKeyOnTheMagnetFallsBackAndTheGoldKeyCanStillBeFished) {
  CAquarium* tank = OpenTheTankAtTheKeyStage();
  ASSERT_NE(tank, nullptr);
  const TPoint water = tank->ToScreenPoint(TPoint(400, 320));
  for (const char* item : {"magnetthread", "fish_meal"}) {  // hung, then fed: no fish bites
    ASSERT_NE(Entity(item), nullptr) << item;
    Entity(item)->TakeToHand();
    Click(water.x, water.y);
    ASSERT_EQ(quest_->GetHand(), nullptr) << "the " << item << " did nothing in the water";
  }
  for (int i = 0; i < 800 && tank->IsMeal(); ++i) RunEngineFrame();
  ASSERT_TRUE(tank->IsInited() && tank->IsFed());

  // Fishes the key lying at `id`: the magnet drifts over it and dives on a click.
  const auto diveOnto = [&](const std::string& id) {
    const TPoint over = tank->ToScreenPoint(TPoint(Entity(id)->ModelCentre().x, 320));
    Send(TInputEvent::MouseMove, over.x, over.y);
    Settle(50);
    Click(over.x, over.y);
  };
  CEntity* silver = Entity("key_silver");
  ASSERT_NE(silver, nullptr);
  // The pixels the key changes inside its picture's box, drawn against hidden.
  const auto seen = [&] {
    RunEngineFrame();
    const std::vector<uint32_t> shown = ui_test::ReadBackScreen("uncle_tank_key");
    silver->SetDraw(false);
    RunEngineFrame();
    const std::vector<uint32_t> hidden = ui_test::ReadBackScreen("uncle_tank_key_hidden");
    silver->SetDraw(true);
    const TBatchImage& box = *silver->GetModel();
    const TPoint centre = tank->ToScreenPoint(silver->GetEntityPartPos());
    int changed = 0;
    for (int y = centre.y - box.height / 2; y < centre.y + box.height / 2; ++y)
      for (int x = centre.x - box.width / 2; x < centre.x + box.width / 2; ++x)
        changed += ui_test::ScreenPixel(shown, x, y) != ui_test::ScreenPixel(hidden, x, y) ? 1 : 0;
    return changed;
  };
  const int lying = seen();
  ASSERT_GT(lying, 100);
  diveOnto("key_silver");
  for (int i = 0; i < 200 && silver->GetValue("catched") != "true"; ++i) RunEngineFrame();
  ASSERT_EQ(silver->GetValue("catched"), "true") << "the dive did not reach the silver key";
  Settle(30);  // on its way up, on the magnet
  // Carried, the whole key shows beside the magnet (drawn over everything), as much of
  // it as lay in the sand; behind the magnet, little more than half of it showed.
  EXPECT_GE(seen(), lying) << "the carried key is hidden behind the magnet";
  // Lifted to the top, where a key with no card has nowhere to go.
  for (int i = 0; i < 300 && silver->GetValue("catched") == "true"; ++i) RunEngineFrame();
  Settle(2);
  EXPECT_EQ(silver->GetValue("catched"), "false") << "the silver key stays on the magnet";
  EXPECT_EQ(silver->GetLocation(), kEntityInView);
  EXPECT_GT(silver->ModelCentre().y, tank->MagnetRange().bottom - 20) << "the silver key hangs in the water";
  EXPECT_TRUE(Says("uncle_talk_aqua_key")) << "the wrong key sank again with no word";
  // It lies in the sand as it lay before, not in its carried picture reaching under the floor.
  const TBatchImage* sand = tank->GetLayer("sand");
  ASSERT_NE(sand, nullptr);
  EXPECT_EQ(silver->GetModel()->name, "key_silver");
  // Where its picture is drawn: its centre, and half its height below.
  EXPECT_LE(silver->GetEntityPartPos().y + silver->GetModel()->height / 2, sand->y + sand->height)
      << "the dropped key is drawn under the tank's floor";

  TSafePointer<CEntity*> gold(Entity("key_gold"));
  ASSERT_TRUE(gold.IsSet());
  diveOnto("key_gold");
  for (int i = 0; i < 300 && gold.IsSet() && gold->GetLocation() == kEntityInView; ++i) RunEngineFrame();
  EXPECT_TRUE(gold.IsSet() && gold->GetLocation() != kEntityInView) << "the magnet did not fish the gold key";
  // The tank's step is done once the key is on its card: its close-up shuts, as the
  // machine's does once it ran.
  RunFramesUntil([&] { return quest_->GetChildView() == nullptr; });
  EXPECT_EQ(quest_->GetChildView(), nullptr) << "the tank stayed open after its key was fished";
}

TEST_F(UncleWrongMoves, AKeyOnACutThreadSinksToLieWholeInTheSandWhereHintMarksIt) {
  CAquarium* tank = OpenTheTankAtTheKeyStage();
  ASSERT_NE(tank, nullptr);
  ASSERT_NE(Entity("magnetthread"), nullptr);
  Entity("magnetthread")->TakeToHand();
  const TPoint water = tank->ToScreenPoint(TPoint(400, 320));
  Click(water.x, water.y);
  ASSERT_TRUE(tank->IsInited());
  const TBatchImage* sand = tank->GetLayer("sand");
  ASSERT_NE(sand, nullptr);
  {
    const std::string id = "key_gold";
    CEntity* key = Entity(id);
    ASSERT_NE(key, nullptr);
    const TPoint over = tank->ToScreenPoint(TPoint(key->ModelCentre().x, 320));
    Send(TInputEvent::MouseMove, over.x, over.y);
    Settle(50);
    Click(over.x, over.y);
    for (int i = 0; i < 200 && key->GetValue("catched") != "true"; ++i) RunEngineFrame();
    ASSERT_EQ(key->GetValue("catched"), "true") << "the dive did not reach the key";
    Settle(10);
    tank->CutThread();  // a fish bit the thread: the magnet sinks with the key
    for (int i = 0; i < 400 && key->GetValue("catched") == "true"; ++i) RunEngineFrame();
    Settle(2);
    ASSERT_EQ(key->GetValue("catched"), "false") << "the key stayed on the sunk magnet";
    EXPECT_EQ(key->GetModel()->name, id) << "the key lies in its carried picture";
    // Where it is drawn (and where Hint marks it): its centre, half its size each way.
    const TPoint at = key->GetEntityPartPos();
    const TBatchImage& box = *key->GetModel();
    EXPECT_GE(at.y - box.height / 2, sand->y) << "the key lies above the sand";
    EXPECT_LE(at.y + box.height / 2, sand->y + sand->height) << "the key lies over the tank's bottom frame";
    EXPECT_TRUE(at == key->ModelCentre()) << "Hint marks elsewhere than the key is drawn";
  }
}

TEST_F(UncleWrongMoves, ARightClickPutsAHeldFusePieceBackInItsBoxAndTheWayBackOpens) {
  quest_->SwitchView("wires");
  Settle();
  const TPoint box = On("box");
  Click(box.x, box.y);  // opened
  Settle();
  CEntity* piece = Entity("corner_lu");
  ASSERT_NE(piece, nullptr);
  const TPoint stood = piece->GetPosition();
  const TPoint at = On("corner_lu");
  Click(at.x, at.y);
  ASSERT_EQ(quest_->GetHand(), piece);
  Send(TInputEvent::MouseMove, 600, 300);
  Send(TInputEvent::RightDown, 600, 300);
  Send(TInputEvent::RightUp, 600, 300);
  Settle();
  EXPECT_EQ(quest_->GetHand(), nullptr) << "the right click left the piece in the hand";
  EXPECT_EQ(piece->GetLocation(), kEntityInView);
  EXPECT_TRUE(piece->GetPosition() == stood) << "the piece went back elsewhere than it lay";

  // With the hand empty the way back leads to the room again.
  Click(50, 310);
  RunFramesUntil([&] { return quest_->GetCurrentView() && quest_->GetCurrentView()->GetName() == "room"; });
  EXPECT_EQ(quest_->GetCurrentView()->GetName(), "room");
}

// The uncle has a word for every room the first time the player comes in and for every
// chore of the house finished: the cellar lit, the chair mended, the tank skipped before
// anything is due in it (a skip that shut it without a word looked like a fault). The fuse
// box's lamp is the case below.
TEST_F(UncleWrongMoves, EveryRoomEnteredFirstAndEveryChoreDoneGetsTheUnclesWord) {
  const auto hush = [] {
    RunFramesUntil([] {
      CCharacterEffect* uncle = CCharacterEffect::GetCurrent();
      return uncle && uncle->IsSilent();
    });
  };
  const auto speaks = [] {
    CCharacterEffect* uncle = CCharacterEffect::GetCurrent();
    return uncle && !uncle->IsSilent();
  };
  for (const char* room : {"hall", "dark", "safe", "wires"}) {
    SCOPED_TRACE(room);
    hush();
    quest_->SwitchView(room);
    RunFramesWhileSwitching();
    EXPECT_TRUE(speaks()) << "nothing said on coming into '" << room << "'";
  }
  // The second time in, the hall is no news.
  hush();
  quest_->SwitchView("hall");
  RunFramesWhileSwitching();
  EXPECT_FALSE(speaks()) << "the hall's word again on the second visit";

  hush();
  quest_->SwitchView("dark");
  Settle();
  const TPoint lever = OnItsPicture("switch");
  Send(TInputEvent::MouseMove, lever.x, lever.y);
  Settle();
  Click(lever.x, lever.y);
  Settle(2);
  EXPECT_TRUE(Says("uncle_talk_dark_done")) << "the cellar lit without a word";

  quest_->SwitchView("hall");
  Settle();
  OpenCloseUp("chair_pile");
  ASSERT_NE(quest_->GetChildView(), nullptr);
  ClickTheSkip();
  RunFramesUntil([&] { return quest_->GetChildView() == nullptr; });
  EXPECT_TRUE(Says("uncle_talk_chair_done")) << "the chair mended without a word";

  quest_->SwitchView("room");
  Settle();
  OpenCloseUp("tank");
  ASSERT_NE(quest_->GetChildView(), nullptr);
  hush();
  ClickTheSkip();
  RunFramesUntil([&] { return Says("uncle_talk_aqua_early") || quest_->GetChildView() == nullptr; });
  EXPECT_TRUE(Says("uncle_talk_aqua_early")) << "the tank shut by its skip without a word";
  CEntity* key = Entity("key_gold");
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->GetLocation(), kEntityInView) << "the skip handed out the key before its card";
  EXPECT_NE(Entity("fish_meal"), nullptr) << "the skip used up the food box before its card";
  RunFramesUntil([&] { return quest_->GetChildView() == nullptr; });

  // Every thing the task list asks for, done as a player does it, gets his word within two
  // seconds: the cards' items taken or used, each stage ended, and the quest's end before
  // its window.
  const auto clickOn = [&](const char* id) {
    const TPoint at = On(id);
    Send(TInputEvent::MouseMove, at.x, at.y);
    Settle(2);
    Click(at.x, at.y);
  };
  const auto clickItsPlace = [&](const char* id) {
    const TPoint at = Entity(id)->GetView()->ToScreenPoint(Entity(id)->ModelCentre());
    Send(TInputEvent::MouseMove, at.x, at.y);
    Settle(2);
    Click(at.x, at.y);
  };
  const auto openCloseUp = [&](const char* room, const char* opener) {
    quest_->SwitchView(room);
    RunFramesWhileSwitching();
    Settle();
    hush();
    OpenCloseUp(opener);
    hush();
  };
  const struct {
    const char* chore;
    std::function<void()> reach;  // where the player stands before it, untimed
    std::function<void()> act;
  } chores[] = {
      {"the mug on the tray", [&] { quest_->SwitchView("room"); RunFramesWhileSwitching(); Entity("cup")->TakeToHand(); },
       [&] { clickOn("tray"); }},
      {"the apple taken", [] {}, [&] { clickOn("apple"); }},
      {"the leaf taken", [] {}, [&] { clickOn("leaf"); }},
      {"the magnet taken",
       [&] {
         RunFramesUntil([&] { return quest_->GetTaskNumber() == 3; });
         quest_->RunGlobal("OnBookShelved", "", "");  // its own word is tested with the cupboard
         quest_->SwitchView("hall");
         RunFramesWhileSwitching();
         quest_->SetValue("cupboard", "opened", "true");
       },
       [&] { clickOn("magnetthread"); }},
      {"the food box taken", [] {}, [&] { clickOn("fish_meal"); }},
      {"the gold key fished", [&] { openCloseUp("room", "tank"); }, [&] { ClickTheSkip(); }},
      {"the gold key in the lock",
       [&] {
         RunFramesUntil([&] { return quest_->GetChildView() == nullptr; });
         quest_->SwitchView("safe");
         RunFramesWhileSwitching();
         hush();
         Entity("key_gold")->TakeToHand();
       },
       [&] { clickItsPlace("safe_lock"); }},
      {"the code typed",
       [&] {
         for (const char* digit : {"d1", "d9", "d0"}) clickOn(digit);
       },
       [&] { clickOn("d7"); }},
      {"the crank taken", [] {}, [&] { clickOn("ruchka"); }},
      {"the crank fitted",
       [&] {
         openCloseUp("hall", "machine");
         Entity("ruchka")->TakeToHand();
       },
       [&] { clickItsPlace("crank_hub"); }},
      {"the machine started", [] {}, [&] { clickOn("start_btn"); }},
  };
  for (const auto& c : chores) {
    SCOPED_TRACE(c.chore);
    ASSERT_NO_FATAL_FAILURE(c.reach());
    hush();
    c.act();
    bool said = false;
    for (int frame = 0; frame < 60 && !said; ++frame) {
      RunEngineFrame();
      said = speaks();
    }
    EXPECT_TRUE(said) << c.chore << " without a word";
  }
  // The machine ran and its close-up shut: the quest is done, and the uncle's last word
  // stays up long enough to read (as every line does) before the completion window comes.
  RunFramesUntil([&] { return quest_->GetChildView() == nullptr; });
  ASSERT_TRUE(speaks()) << "the quest done without a word";
  const std::string last = CCharacterEffect::GetCurrent()->Bubble().GetText()->GetText();
  constexpr int kStepMs = 40;
  SetFixedFrameStepMs(kStepMs);
  int shownMs = 0;
  for (; shownMs < 20000 && !LiveDialog<CCompleteWindow>(); shownMs += kStepMs) RunEngineFrame();
  SetFixedFrameStepMs(-1);
  EXPECT_GE(shownMs, testing_support::ReadingTimeMs(last)) << "the last word under the window: " << last;
  EXPECT_FALSE(speaks()) << "the uncle still speaking under the completion window";
}

TEST_F(UncleWrongMoves, FusePiecesTakenFromTheirBoxAreLaidOnTheWiresWhereTheBoardDrawsThemAndLightTheLamp) {
  ASSERT_NO_FATAL_FAILURE(OpenTheFuseBox());
  // The red wire turns right on row 2 to the lamp, the blue one left on row 5, under its dot.
  const struct {
    const char* piece;
    int row, column;
  } laid[] = {{"corner_rd", 2, 1}, {"corner_ld", 5, 6}};
  for (const auto& c : laid) {
    SCOPED_TRACE(c.piece);
    ASSERT_NO_FATAL_FAILURE(LayPiece(c.piece, c.row, c.column));
    Settle();
    EXPECT_EQ(quest_->GetHand(), nullptr) << "the piece stayed in the hand on the drawn cell";
  }
  EXPECT_EQ(quest_->GetValue("bulb", "lit"), "true") << "the laid wires did not light the lamp";
  EXPECT_TRUE(Says("uncle_talk_wires_done")) << "the lamp lit without a word";
}

// The fuse room's lamp shows the board as it is after every corner laid or taken back,
// and after the player leaves the room and comes back: lit while every wire reaches its
// end, out otherwise (a lamp lit once and never put out told of a board no longer solved).
TEST_F(UncleWrongMoves, TheFuseLampShowsTheBoardAfterEveryCornerLaidOrTakenBack) {
  ASSERT_NO_FATAL_FAILURE(OpenTheFuseBox());
  CWireMap* map = nullptr;
  for (CBaseEntity* entity : quest_->GetCurrentView()->Entities())
    if (entity->GetKind() == "WIRES") map = static_cast<CWireMap*>(entity);
  ASSERT_NE(map, nullptr);
  CEntity* bulb = Entity("bulb");
  ASSERT_TRUE(bulb && bulb->GetModel());
  const auto cellAt = [&](int row, int column) {
    const TBatchImage* panel = quest_->GetCurrentView()->GetLayer("panel");
    return quest_->GetCurrentView()->ToScreenPoint(
        TPoint(panel->x + 16 + column * 48 + 24, panel->y + 16 + row * 48 + 24));
  };
  const auto lay = [&](const char* piece, int row, int column) { LayPiece(piece, row, column); };
  const auto takeBack = [&](const char* piece, int row, int column) {
    const TPoint at = cellAt(row, column);
    Send(TInputEvent::MouseMove, at.x, at.y);
    Settle(2);
    Click(at.x, at.y);
    Settle(2);
    ASSERT_EQ(quest_->GetHand(), Entity(piece)) << "the corner did not come off";
    RightClick();
  };
  const auto leaveAndComeBack = [&](const char*, int, int) {
    quest_->SwitchView("room");
    Settle();
    quest_->SwitchView("wires");
  };
  const struct {
    const char* move;
    std::function<void(const char*, int, int)> act;
    const char* piece;
    int row, column;
  } moves[] = {
      {"red bent to the lamp", lay, "corner_rd", 2, 1},
      {"blue bent to the socket", lay, "corner_ld", 5, 6},
      {"the room left and entered again", leaveAndComeBack, "", 0, 0},
      {"red's corner taken back", takeBack, "corner_rd", 2, 1},
      {"the room left and entered again", leaveAndComeBack, "", 0, 0},
      {"red bent again", lay, "corner_rd", 2, 1},
      {"blue's corner taken back", takeBack, "corner_ld", 5, 6},
      {"blue bent again", lay, "corner_ld", 5, 6},
  };
  for (const auto& m : moves) {
    SCOPED_TRACE(m.move);
    ASSERT_NO_FATAL_FAILURE(m.act(m.piece, m.row, m.column));
    Settle(20);
    const bool solved =
        std::all_of(map->Wires().begin(), map->Wires().end(), [](const auto& wire) { return wire->IsConnected(); });
    EXPECT_EQ(bulb->GetModel()->name, solved ? "bulb_lit" : "bulb")
        << "the board is " << (solved ? "" : "not ") << "solved";
  }
}

// The fuse board refuses a corner where it does not bend a wire the way it points: on a
// wire it would not bend, on a bare cell, on the start of a wire cut by its dot.
TEST_F(UncleWrongMoves, AFusePieceTheWiresRefuseGetsTheUnclesWordAndStaysInTheHand) {
  ASSERT_NO_FATAL_FAILURE(OpenTheFuseBox());
  const struct {
    const char* what;
    const char* piece;
    int row, column;
  } refused[] = {
      {"an upward corner on the climbing red wire", "corner_lu", 4, 1},
      {"a corner on a bare cell", "corner_rd", 4, 4},
      {"a corner on the blue wire's start", "corner_rd", 8, 6},
      {"an upward corner on the climbing blue wire", "corner_ru", 6, 6},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    quest_->QuestTalk("uncle_talk_hello", "", "");
    ASSERT_NO_FATAL_FAILURE(LayPiece(c.piece, c.row, c.column));
    Settle(2);
    EXPECT_EQ(quest_->GetHand(), Entity(c.piece)) << "the wires took the piece";
    EXPECT_TRUE(Says("uncle_talk_wires_wrong")) << "the uncle said nothing of it";
    Send(TInputEvent::RightDown, 600, 300);
    Send(TInputEvent::RightUp, 600, 300);
    Settle();
    ASSERT_EQ(quest_->GetHand(), nullptr);
  }
}

// The clue names, for each wire, what it must reach: a picture drawn in the room, on the
// screen, level with the wire's last cell and beside the board's edge that cell lies on.
TEST_F(UncleWrongMoves, TheFuseRoomsClueNamesForEachWireAPictureDrawnBesideItsLastCell) {
  quest_->SwitchView("wires");
  Settle();
  CView* wires = quest_->GetCurrentView();
  CWireMap* map = nullptr;
  for (CBaseEntity* entity : wires->Entities())
    if (entity->GetKind() == "WIRES") map = static_cast<CWireMap*>(entity);
  ASSERT_NE(map, nullptr);
  const std::string clue = Localize("uncle_talk_wires");
  const struct {
    size_t wire;
    const char* word;
    const char* picture;
  } ends[] = {{0, "lamp", "bulb"}, {1, "socket", "socket"}};
  ASSERT_EQ(map->Wires().size(), std::size(ends));
  const float left = map->OriginX(), right = left + 9 * map->CellWidth();
  for (const auto& end : ends) {
    SCOPED_TRACE(end.word);
    EXPECT_NE(clue.find(end.word), std::string::npos) << "the clue does not name it: " << clue;
    CEntity* picture = Entity(end.picture);
    ASSERT_TRUE(picture && picture->IsDrawn() && picture->GetModel()) << "nothing drawn for it";
    const TBatchImage& at = *picture->GetModel();
    EXPECT_TRUE(at.x >= 0 && at.y >= 0 && at.x + at.width <= 1024 && at.y + at.height <= 640) << "off the screen";
    const CWireMap::CWire& wire = *map->Wires()[end.wire];
    const float middle = map->OriginY() + (wire.TargetRow() + 0.5f) * map->CellHeight();
    EXPECT_TRUE(at.y <= middle && middle <= at.y + at.height) << "not level with the wire's last row";
    if (wire.TargetColumn() == 8)
      EXPECT_TRUE(at.x >= right && at.x <= right + 3 * map->CellWidth()) << "not beside the board's right edge";
    else if (wire.TargetColumn() == 0)
      EXPECT_TRUE(at.x + at.width <= left && at.x + at.width >= left - 3 * map->CellWidth())
          << "not beside the board's left edge";
    else
      ADD_FAILURE() << "the wire ends inside the board";
  }
}

// A player lays corners at random on the wires' drawn cells, takes laid ones back and
// puts held ones away; after every round each corner still on the board comes off with a
// click on it and the empty board is solved as its clue says: the board never sticks.
TEST_F(UncleWrongMoves, EveryCornerLaidOnTheFuseBoardComesOffWithAClickAndTheBoardIsSolvedAfter) {
  ASSERT_NO_FATAL_FAILURE(OpenTheFuseBox());
  CView* wires = quest_->GetCurrentView();
  CWireMap* map = nullptr;
  for (CBaseEntity* entity : wires->Entities())
    if (entity->GetKind() == "WIRES") map = static_cast<CWireMap*>(entity);
  ASSERT_NE(map, nullptr);
  const char* const pieces[] = {"corner_rd", "corner_lu", "corner_ru", "corner_ld"};
  // A piece on a wire belongs to the wire, where the view does not find it by its id.
  std::map<std::string, CEntity*> piece;
  for (const char* id : pieces) ASSERT_NE(piece[id] = Entity(id), nullptr) << id;
  // A corner lying on a wire, and the cell it lies on.
  auto laid = [&](const char* id, TPoint* cell) {
    for (const auto& wire : map->Wires())
      for (const CWireMap::TWireCell& c : wire->Cells())
        if (c.piece && c.piece == piece[id]) {
          *cell = TPoint(c.column, c.row);
          return true;
        }
    return false;
  };
  // Back at its place in the box (a right click puts it there) or in the box itself.
  auto ready = [&](const char* id) {
    TPoint cell;
    return quest_->GetHand() != piece[id] && !laid(id, &cell);
  };
  auto putAway = [&] {
    RightClick();
    Settle(10);
  };
  auto clickCell = [&](int row, int column) {
    const TPoint at = wires->ToScreenPoint(TPoint(static_cast<int32_t>(map->OriginX() + column * 48 + 24),
                                                  static_cast<int32_t>(map->OriginY() + row * 48 + 24)));
    Send(TInputEvent::MouseMove, at.x, at.y);
    Settle(2);
    Click(at.x, at.y);
    Settle(2);
  };
  for (unsigned seed : {1u, 4u, 12u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    for (int round = 0; round < 4; ++round) {
      for (int move = 0; move < 12; ++move) {
        const char* id = pieces[random() % 4];
        TPoint cell;
        if (quest_->GetHand()) {
          if (random() % 5 == 0) {
            putAway();
            continue;
          }
          // A cell on one of the wires as drawn now, the way a player aims.
          const auto& wire = map->Wires()[random() % map->Wires().size()];
          std::vector<TPoint> drawn;
          for (const auto& segment : wire->Pieces())
            if (segment->active) drawn.push_back(segment->Cell());
          if (drawn.empty()) continue;
          const TPoint aim = drawn[random() % drawn.size()];
          clickCell(aim.y, aim.x);
        } else if (ready(id)) {
          const TPoint at = On(id);
          Click(at.x, at.y);
          Settle(2);
        } else if (laid(id, &cell)) {
          clickCell(cell.y, cell.x);
        }
      }
      putAway();
      for (int tries = 0; tries < 8; ++tries) {
        TPoint cell;
        const char* const* on =
            std::find_if(std::begin(pieces), std::end(pieces), [&](const char* id) { return laid(id, &cell); });
        if (on == std::end(pieces)) break;
        clickCell(cell.y, cell.x);
        ASSERT_EQ(quest_->GetHand(), piece[*on])
            << *on << " laid at row " << cell.y << ", column " << cell.x << " did not come off with a click";
        putAway();
      }
      for (const char* id : pieces) ASSERT_TRUE(ready(id)) << id << " is not back at its place";
    }
  }
  // Red to the lamp, blue to the socket: the board taken clear is still solved.
  const struct {
    const char* piece;
    int row, column;
  } solution[] = {{"corner_rd", 2, 1}, {"corner_ld", 5, 6}};
  for (const auto& c : solution) ASSERT_NO_FATAL_FAILURE(LayPiece(c.piece, c.row, c.column));
  Settle();
  EXPECT_EQ(quest_->GetValue("bulb", "lit"), "true") << "the board taken clear could not be solved";
}

// An item a card waits for, clicked where it lies: in the player's hand only where
// something in that room takes it; otherwise it goes to its card, from where the room
// that uses it takes it. Held where nothing takes it, it kept every way shut (a way takes
// no click with a full hand) until the player found the right click.
TEST_F(UncleWrongMoves, AnItemTakenUpWhereNothingUsesItGoesToItsCard) {
  const struct {
    int stage;
    const char* room;
    const char* item;
  } items[] = {
      {1, "room", "cup"},       {3, "hall", "book"},   {4, "hall", "magnetthread"},
      {4, "hall", "fish_meal"}, {4, "safe", "ruchka"},
  };
  for (const auto& c : items) {
    SCOPED_TRACE(c.item);
    ReachStage(c.stage);
    quest_->SetValue("cupboard", "opened", "true");  // the book's shelf inside it
    if (std::string(c.item) == "ruchka") {           // the safe open on its crank
      quest_->SetValue("screen", "opened", "true");
      Entity("ruchka")->SetDraw(true);
    }
    quest_->SwitchView(c.room);
    Settle();
    CEntity* item = Entity(c.item);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->GetLocation(), kEntityInView);
    const TPoint at = On(c.item);
    Click(at.x, at.y);
    Settle();
    if (quest_->GetHand() != item) {
      EXPECT_NE(item->GetLocation(), kEntityInView) << "the click left it where it lay";
      continue;
    }
    quest_->SetTestFlag(true);
    const bool used = quest_->GetCurrentView()->HasApplicable(c.item);
    quest_->SetTestFlag(false);
    EXPECT_TRUE(used) << "held in '" << c.room << "', where nothing takes it";
    Send(TInputEvent::RightDown, 600, 300);
    Send(TInputEvent::RightUp, 600, 300);
    Settle();
  }
}

// Until the magnet hangs on its thread a click in the fish tank starts no game: every
// thing the tank draws, and its bare water, answers it with the uncle's word, before the
// machine's card asks for the gold key (when the tank, opened, gets his word that there is
// nothing to do in it yet) and while the magnet still waits on that card. Swallowed, the
// clicks left a player who opened the tank early without a clue.
TEST_F(UncleWrongMoves, EveryThingTheTankDrawsAnswersAClickBeforeTheMagnetHangs) {
  for (int stage : {1, 2, 3, 4}) {
    ReachStage(stage);
    quest_->SwitchView("room");
    Settle();
    OpenCloseUp("tank");
    auto* tank = dynamic_cast<CAquarium*>(quest_->GetChildView());
    ASSERT_NE(tank, nullptr);
    ASSERT_FALSE(tank->IsInited());
    // Nothing in it is a step yet: the uncle says so as it opens.
    if (stage < 4) EXPECT_TRUE(Says("uncle_talk_aqua_early")) << "the tank opened early without a word";
    std::vector<CDrawableEntity*> things{nullptr};  // null: the bare water, up by the surface
    for (CBaseEntity* base : tank->Entities()) {
      auto* thing = CastByTag<CDrawableEntity>(base);
      if (thing && thing->IsDrawn() && thing->GetModel() && thing->GetId() != "aqua_magnet") things.push_back(thing);
    }
    for (CDrawableEntity* thing : things) {
      SCOPED_TRACE("stage " + std::to_string(stage) + ", " + (thing ? thing->GetId() : "the water"));
      const TPoint local = thing ? thing->ModelCentre() : TPoint(tank->FreeArea().left + 40, tank->FreeArea().top + 30);
      const TPoint at = tank->ToScreenPoint(local);
      quest_->QuestTalk("uncle_talk_hello", "", "");
      Click(at.x, at.y);
      Settle(2);
      ASSERT_EQ(quest_->GetChildView(), tank) << "the click shut the tank";
      EXPECT_EQ(quest_->GetHand(), nullptr) << "the click took something up";
      EXPECT_FALSE(Says("uncle_talk_hello")) << "the click got no word";
    }
    quest_->CloseView("lock_vid");
    RunFramesUntil([&] { return quest_->GetChildView() == nullptr; });
  }
}

// The food box is used in the tank only: wherever it is taken up, it ends on its card
// (or, before the card asks for it, where it lay), never held where no way opens for it.
TEST_F(UncleWrongMoves, TheFoodBoxTakenUpAtAnyStageEndsOnItsCardWithTheHandFree) {
  for (int stage : {1, 2, 3, 4}) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    ReachStage(stage);
    quest_->SetValue("cupboard", "opened", "true");
    quest_->SwitchView("hall");
    Settle();
    CEntity* box = Entity("fish_meal");
    ASSERT_NE(box, nullptr);
    if (box->GetLocation() == kEntityInView) {
      const TPoint at = On("fish_meal");
      Click(at.x, at.y);
    }
    RunFramesUntil([&] { return box->GetLocation() != kEntityFlying; });
    EXPECT_EQ(quest_->GetHand(), nullptr) << "the food box stays in the hand";
    EXPECT_EQ(box->GetLocation(), stage < 4 ? kEntityInView : kEntityInPanel);
  }
}

// Taken into the tank, the food box goes back to its card when the tank shuts, poured or
// not: held out of the tank, it kept every way of the room shut.
TEST_F(UncleWrongMoves, TheFoodBoxHeldInTheTankGoesBackToItsCardWhenTheTankShuts) { ShutTheTankWithTheFoodBox(false); }

TEST_F(UncleWrongMoves, TheFoodBoxPouringInTheTankGoesBackToItsCardWhenTheTankShuts) {
  ShutTheTankWithTheFoodBox(true);
}

TEST_F(UncleWrongMoves, TheFishTanksCloseUpSkipsByItsButtonWithTheGoldKeyToItsCard) {
  ReachStage(4);
  quest_->SwitchView("room");
  Settle();
  OpenCloseUp("tank");
  CViewBack* frame = quest_->GetViewBack();
  ASSERT_NE(quest_->GetChildView(), nullptr);
  ASSERT_TRUE(frame->IsSkipEnabled()) << "the close-up '" << quest_->GetChildView()->GetName() << "' has no skip";
  CHintButton3* skip = frame->GetSkipButton();
  RunFramesUntil([skip] { return skip->IsStateOff(); });
  const TVec2 face = skip->GetPos() + skip->GetSize() * 0.5f;
  Click(static_cast<int32_t>(face.x), static_cast<int32_t>(face.y));
  RunFramesUntil([&] { return quest_->GetChildView() == nullptr; });
  EXPECT_EQ(quest_->GetChildView(), nullptr);
  CEntity* key = Entity("key_gold");
  ASSERT_NE(key, nullptr);
  RunFramesUntil([key] { return key->GetLocation() == kEntityInPanel; });
  EXPECT_EQ(key->GetLocation(), kEntityInPanel) << "the skip left the key in the tank";
}

// The food box taken from its card into the tank goes back to the card the same by every
// way: a right click, the tank shutting, Hint. Each leaves it drawn where and as big as it
// was before it was taken. (Skip uses it up: its card is left as by playing the tank.)
TEST_F(UncleWrongMoves, TheFoodBoxGoesBackToItsCardDrawnAsItWasByEveryWayBack) {
  const struct {
    const char* way;
    std::function<void()> back;
  } ways[] = {
      {"a right click", [this] { RightClick(); }},
      {"the tank shutting", [this] { ShutTheTank(); }},
      {"Hint", [this] { AskForAHint(); }},
  };
  ReachStage(4);
  ASSERT_NO_FATAL_FAILURE(PutTheTanksItemsOnTheirCard());
  quest_->SwitchView("room");
  Send(TInputEvent::MouseMove, 600, 300);
  Settle(40);
  const TDrawnOnCard before = DrawnOnCard("fish_meal");  // at rest, before it was ever taken
  ASSERT_GT(before.scale, 0.0f);
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    quest_->SwitchView("room");
    Settle();
    OpenCloseUp("tank");
    ASSERT_NE(dynamic_cast<CAquarium*>(quest_->GetChildView()), nullptr);
    ASSERT_NO_FATAL_FAILURE(TakeFromTheCard("fish_meal"));
    ASSERT_EQ(quest_->GetHand(), Entity("fish_meal"));
    const TPoint water = quest_->GetChildView()->ToScreenPoint(TPoint(400, 200));
    Send(TInputEvent::MouseMove, water.x, water.y);
    Settle(2);
    w.back();
    RunFramesUntil([&] { return quest_->GetHand() == nullptr && Entity("fish_meal")->GetLocation() == kEntityInPanel; });
    if (quest_->GetChildView()) quest_->CloseView("lock_vid");
    RunFramesUntil([&] { return quest_->GetChildView() == nullptr; });
    Send(TInputEvent::MouseMove, 600, 300);
    Settle(40);
    ASSERT_EQ(Entity("fish_meal")->GetLocation(), kEntityInPanel);
    const TDrawnOnCard after = DrawnOnCard("fish_meal");
    EXPECT_FLOAT_EQ(after.scale, before.scale) << "drawn at another size";
    EXPECT_NEAR(after.centre.x, before.centre.x, 0.5f);
    EXPECT_NEAR(after.centre.y, before.centre.y, 0.5f);
  }
}

// Skipped, the tank leaves the cards as playing it through does: the magnet and the food
// box are used up in it, so neither stays on its card with nothing left to use it.
TEST_F(UncleWrongMoves, TheTanksSkipLeavesTheCardsAsPlayingItThroughDoes) {
  const auto openWithTheItemsOnTheirCard = [&] {
    ReachStage(4);
    PutTheTanksItemsOnTheirCard();
    quest_->SwitchView("room");
    Settle();
    OpenCloseUp("tank");
  };
  ASSERT_NO_FATAL_FAILURE(openWithTheItemsOnTheirCard());
  auto* tank = dynamic_cast<CAquarium*>(quest_->GetChildView());
  ASSERT_NE(tank, nullptr);
  const TPoint water = tank->ToScreenPoint(TPoint(400, 320));
  for (const char* item : {"magnetthread", "fish_meal"}) {  // hung, then fed
    ASSERT_NO_FATAL_FAILURE(TakeFromTheCard(item));
    ASSERT_EQ(quest_->GetHand(), Entity(item));
    Send(TInputEvent::MouseMove, water.x, water.y);
    Click(water.x, water.y);
    ASSERT_EQ(quest_->GetHand(), nullptr) << "the " << item << " did nothing in the water";
  }
  for (int i = 0; i < 800 && tank->IsMeal(); ++i) RunEngineFrame();
  const TPoint overKey = tank->ToScreenPoint(TPoint(Entity("key_gold")->ModelCentre().x, 320));
  Send(TInputEvent::MouseMove, overKey.x, overKey.y);
  Settle(50);
  Click(overKey.x, overKey.y);
  RunFramesUntil([&] { return quest_->GetChildView() == nullptr; });
  ASSERT_EQ(quest_->GetChildView(), nullptr) << "the tank was not played through";
  Settle(30);
  const std::string played = CardStrip();
  EXPECT_EQ(played.find("fish_meal"), std::string::npos) << played;

  TearDown();  // the quest again, from its start
  SetUp();
  ASSERT_NO_FATAL_FAILURE(openWithTheItemsOnTheirCard());
  ASSERT_NE(quest_->GetChildView(), nullptr);
  ClickTheSkip();
  RunFramesUntil([&] { return quest_->GetChildView() == nullptr; });
  Settle(30);
  EXPECT_EQ(CardStrip(), played) << "after the skip";
}

// Hint in the tank marks the next thing the player can do there: the food box's card and
// the water while the fish are hungry, then the magnet's card and the water while it
// waits to hang, then the gold key; the tank's own click handling takes both items, so
// nothing in it answers them unless the scene says where they go.
// The tank opened once the book is shelved but before its food box and magnet are taken
// from the cupboard: the hint does not mark the gold key, which no click can take yet.
TEST_F(UncleWrongMoves, HintInTheTankBeforeItsItemsAreTakenDoesNotMarkTheKey) {
  ReachStage(4);
  quest_->SwitchView("room");
  Settle();
  OpenCloseUp("tank");
  ASSERT_NE(quest_->GetChildView(), nullptr);
  const TPoint key = CQuestHintEffect(Entity("key_gold")).GetPoint();
  for (int press = 0; press < 3; ++press) {
    AskForAHint();
    for (CBaseEffect* effect : quest_->Effects().Live()) {
      auto* marker = CastByTag<CQuestHintEffect>(effect);
      if (!marker || marker->IsFinished()) continue;
      EXPECT_FALSE(marker->GetPoint() == key) << "the hint marked the gold key";
      marker->SetFinished();
    }
    Settle(2);
  }
}

// The safe's display is lit before a digit is typed, and the right code typed before the
// gold key stays on it: the key turned after it opens the door, with no code typed again.
TEST_F(UncleWrongMoves, TheSafesDisplayShowsFromTheStartAndKeepsARightCodeTillTheKeyTurns) {
  ReachStage(4);
  quest_->SwitchView("safe");
  RunFramesWhileSwitching();
  Settle();
  ASSERT_NE(Entity("screen"), nullptr);
  EXPECT_TRUE(Entity("screen")->IsDrawn()) << "the display dark before the first digit";
  for (const char* digit : {"d1", "d9", "d0", "d7"}) {
    const TPoint at = On(digit);
    Click(at.x, at.y);
    Settle(2);
  }
  Settle(30);
  EXPECT_TRUE(Says("uncle_talk_safe_key"));
  EXPECT_EQ(quest_->GetValue("screen", "code"), "1907") << "the right code forgotten";
  CEntity* key = Entity("key_gold");
  ASSERT_NE(key, nullptr);
  key->TakeToHand();
  const TPoint lock = OnItsPicture("safe_lock");
  Send(TInputEvent::MouseMove, lock.x, lock.y);
  Click(lock.x, lock.y);
  Settle(2);
  EXPECT_EQ(quest_->GetValue("screen", "opened"), "true") << "the key turned after the code left the safe shut";
  EXPECT_TRUE(Entity("ruchka")->IsDrawn());
}

// Hint while the safe waits for its code gives no digit: in the safe it points the way to
// the room, and there it marks the picture whose year is the code.
TEST_F(UncleWrongMoves, HintAtTheSafesCodeMarksNoKeyButThePictureWithTheYear) {
  ReachStage(4);
  quest_->SetValue("cup", "on_tray", "true");  // as the first stage left it
  quest_->SetValue("screen", "unlocked", "true");
  for (const std::string typed : {"", "1", "19"}) {
    SCOPED_TRACE("typed '" + typed + "'");
    quest_->SwitchView("safe");
    RunFramesWhileSwitching();
    Settle();
    for (char digit : typed) {
      const TPoint at = On(std::string("d") + digit);
      Click(at.x, at.y);
      Settle(2);
    }
    AskForAHint();
    for (CBaseEffect* effect : quest_->Effects().Live()) {
      auto* marker = CastByTag<CQuestHintEffect>(effect);
      if (!marker || marker->IsFinished()) continue;
      ADD_FAILURE() << "the hint marked " << marker->GetPoint().x << ", " << marker->GetPoint().y << " in the safe";
      marker->SetFinished();
    }
    CViewArrow* arrow = CViewArrow::Current();
    ASSERT_NE(arrow, nullptr) << "the hint showed no way out of the safe";
    const TVec2 at = arrow->GetAnimator()->GetHandleVector("pos.h");
    EXPECT_LT(at.x, 200.0f) << "the arrow is not on the way back to the room, the left edge";
    quest_->SwitchView("room");
    RunFramesWhileSwitching();
    Settle(40);
    AskForAHint();
    bool marked = false;
    ASSERT_NE(Entity("painting_year"), nullptr) << "nothing over the picture answers the hint";
    const TPoint picture = CQuestHintEffect(Entity("painting_year")).GetPoint();
    for (CBaseEffect* effect : quest_->Effects().Live()) {
      auto* marker = CastByTag<CQuestHintEffect>(effect);
      if (!marker || marker->IsFinished()) continue;
      EXPECT_TRUE(marker->GetPoint() == picture) << "the hint marked " << marker->GetPoint().x << ", "
                                                 << marker->GetPoint().y;
      marked = true;
      marker->SetFinished();
    }
    EXPECT_TRUE(marked) << "the hint marked nothing in the room";
    Settle(40);
  }
}

// Hint in every close-up, at every stage it opens: it marks the thing the close-up's next
// step uses, and where that step lies outside the close-up it marks the way out, by the
// cross on the frame's corner (a hint that marked nothing there read as a hint that does
// nothing).
TEST_F(UncleWrongMoves, HintInEveryCloseUpMarksItsNextStepOrTheWayOut) {
  const std::string kWayOut = "the way out";
  const struct {
    const char* stage;
    std::function<void()> reach;
    const char* room;
    const char* opener;
    std::set<std::string> marked;  // what the hint may mark; kWayOut for the cross
  } cases[] = {
      {"the mug due", [] {}, "hall", "machine", {kWayOut}},
      {"the mug due", [] {}, "room", "tank", {kWayOut}},
      {"the mug due", [] {}, "hall", "chair_pile", {"seat", "backrest"}},
      {"the tank's items in the cupboard", [this] { ReachStage(4); }, "hall", "machine", {kWayOut}},
      {"the tank's items in the cupboard", [this] { ReachStage(4); }, "room", "tank", {kWayOut}},
      {"the magnet on its card, the food box in the cupboard",
       [this] {
         ReachStage(4);
         PutOnItsCard("magnetthread");
       },
       "room", "tank", {kWayOut}},
      {"the safe open, its crank in it",
       [this] {
         ReachStage(4);
         OpenTheSafe();
       },
       "hall", "machine", {kWayOut}},
      {"the crank on its card",
       [this] {
         ReachStage(4);
         OpenTheSafe();
         PutOnItsCard("ruchka");
       },
       "hall", "machine", {"crank_hub"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.opener) + ", " + c.stage);
    c.reach();
    quest_->SwitchView(c.room);
    Settle();
    OpenCloseUp(c.opener);
    ASSERT_NE(quest_->GetChildView(), nullptr);
    const TVec2 centre = quest_->GetViewBack()->GetFrameAnimator().GetHandleVector("pos.h");
    auto* border = CastByTag<CSpriteAnimModel>(quest_->GetViewBack()->GetFrameAnimator().GetModel("back"));
    ASSERT_NE(border, nullptr);
    // The cross on the border's top-right corner, as the frame's picture draws it.
    const TVec2 cross(centre.x + border->GetWidth() * 0.5f - 15.0f, centre.y - border->GetHeight() * 0.5f + 30.0f);
    for (int press = 0; press < 3; ++press) {
      AskForAHint();
      std::set<std::string> seen;
      for (CBaseEffect* effect : quest_->Effects().Live()) {
        auto* marker = CastByTag<CQuestHintEffect>(effect);
        if (!marker || marker->IsFinished()) continue;
        const TPoint p = marker->GetPoint();
        marker->SetFinished();
        if (p.y >= kQuestPanelTop) continue;  // the card of the item to use
        std::string what = std::to_string(p.x) + ", " + std::to_string(p.y);
        // The close-up's own corner under the cross (a spot beside the close-up would be
        // a click place outside its view).
        if (std::abs(p.x - cross.x) <= 32.0f && std::abs(p.y - cross.y) <= 32.0f) what = kWayOut;
        for (const std::string& id : c.marked)
          if (id != kWayOut && Entity(id) && CQuestHintEffect(Entity(id)).GetPoint() == p) what = id;
        seen.insert(what);
        EXPECT_TRUE(c.marked.count(what)) << "the hint marked " << what;
      }
      EXPECT_FALSE(seen.empty()) << "the hint marked nothing";
      Settle(2);
    }
    TearDown();  // the quest again, from its start
    SetUp();
  }
}

TEST_F(UncleWrongMoves, HintInTheTankMarksTheNextThingToDoAtEveryStage) {
  for (const std::vector<std::string>& order :
       {std::vector<std::string>{"fish_meal", "magnetthread"}, std::vector<std::string>{"magnetthread", "fish_meal"}}) {
    SCOPED_TRACE(order[0] + " first");
    ReachStage(4);
    ASSERT_NO_FATAL_FAILURE(PutTheTanksItemsOnTheirCard());
    quest_->SwitchView("room");
    Settle();
    OpenCloseUp("tank");
    auto* tank = dynamic_cast<CAquarium*>(quest_->GetChildView());
    ASSERT_NE(tank, nullptr);
    const TPoint water = tank->ToScreenPoint(TPoint(400, 320));
    const TRect free = tank->FreeArea();
    const TPoint waterTopLeft = tank->ToScreenPoint(TPoint(free.left, free.top));
    const TPoint waterBottomRight = tank->ToScreenPoint(TPoint(free.right, free.bottom));
    const auto inTheWater = [&](const TPoint& p) {
      return waterTopLeft.x < p.x && p.x < waterBottomRight.x && waterTopLeft.y <= p.y && p.y <= waterBottomRight.y;
    };
    const auto onItsCard = [&](const std::string& id, const TPoint& p) {
      auto* panel = CastByTag<CQuestPanel>(quest_->GetPanel());
      CEntityTask* card = MachineCard();
      if (!panel || !card || !card->FindItem(id)) return false;
      const TVec2 at = card->GetItemPos(id), size = card->GetItemSize(id);
      const TPoint from = panel->LocalToAbsolute(TPoint(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y)));
      return from.x <= p.x && p.x <= from.x + size.x && from.y <= p.y && p.y <= from.y + size.y;
    };
    for (size_t used = 0; used <= order.size(); ++used) {
      const bool fed = std::find(order.begin(), order.begin() + used, "fish_meal") != order.begin() + used;
      const std::string due = !fed ? "fish_meal" : used < order.size() ? "magnetthread" : "key_gold";
      SCOPED_TRACE(std::to_string(used) + " used, " + due + " due");
      for (int press = 0; press < 4; ++press) {
        AskForAHint();
        bool markedInTheScene = false, markedOnTheCard = false;
        for (CBaseEffect* effect : quest_->Effects().Live()) {
          auto* marker = CastByTag<CQuestHintEffect>(effect);
          if (!marker || marker->IsFinished()) continue;
          const TPoint p = marker->GetPoint();
          marker->SetFinished();
          if (p.y >= kQuestPanelTop) {
            markedOnTheCard = true;
            EXPECT_TRUE(onItsCard(due, p)) << "the card marker at " << p.x << ", " << p.y << " is not on " << due;
          } else if (due == "key_gold") {
            markedInTheScene = true;
            EXPECT_TRUE(p == CQuestHintEffect(Entity("key_gold")).GetPoint()) << "marked " << p.x << ", " << p.y;
          } else {
            markedInTheScene = true;
            EXPECT_TRUE(inTheWater(p)) << "marked " << p.x << ", " << p.y << ", not the water";
          }
        }
        EXPECT_TRUE(markedInTheScene) << "the hint marked nothing in the tank";
        EXPECT_EQ(markedOnTheCard, due != "key_gold") << "the card of the item to use";
        Settle(2);
      }
      if (used == order.size()) break;
      ASSERT_NO_FATAL_FAILURE(TakeFromTheCard(order[used]));
      ASSERT_EQ(quest_->GetHand(), Entity(order[used]));
      Send(TInputEvent::MouseMove, water.x, water.y);
      Click(water.x, water.y);
      ASSERT_EQ(quest_->GetHand(), nullptr) << order[used] << " did nothing in the water";
      if (order[used] == "fish_meal") {
        for (int i = 0; i < 800 && tank->IsMeal(); ++i) RunEngineFrame();
        ASSERT_TRUE(tank->IsFed());
      }
    }
    TearDown();  // the quest again, from its start
    SetUp();
  }
}

}  // namespace
}  // namespace uncle_test
