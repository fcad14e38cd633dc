// The demo quest "uncle" played to its end in the started engine with clicks through the
// program's input hook, entered from the demo map: the mug on the tray, the sprig from
// the apple and the leaf, the book shelved in the cupboard; then the program quits (the
// map saves the quest) and starts again on the same data folder, the house is entered
// again, and the crank (taken from the opened safe: the fish tank and the safe on the way
// to it are the quest bot's to play) is fitted on the machine in its close-up,
// after which the card asks for the start button, which runs the gears, lamps, scanner
// and fan until the close-up shuts.
// No stage ends before its card's ask is met, and the completion window comes only after
// the last one.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "anim/core/handle.h"
#include "anim/models/text_model.h"
#include "game/quest/panel/entity_task.h"
#include "game/quest/panel/quest_panel.h"
#include "game/quest/panel/static_panel.h"
#include "game/screens/dialogs/complete_window.h"
#include "game/screens/map/game_map.h"
#include "game/world/container.h"
#include "game/world/effects/character_effect.h"
#include "game/world/effects/fan_effect.h"
#include "game/world/effects/light_flash_effect.h"
#include "game/world/effects/scan_effect.h"
#include "game/world/movers/mechanizm_mover.h"
#include "game/world/view.h"
#include "game/world/view_back.h"
#include "tests/play/uncle_quest_bot.h"
#include "tests/support/game/live_dialogs.h"
#include "tests/support/game/map_play_fixture.h"
#include "tests/support/game/screen_input.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

namespace {

using live_dialogs::LiveDialog;

// Entered from the demo map as a player enters it; the quit shuts the engine down as the
// program does (the map saves its location window), and the new start opens the map on
// the same data folder, where the house is entered again.
class UncleStagesInTheEngine : public MapPlayStart {
 protected:
  void SetUp() override {
    MapPlayStart::SetUp();
    Dismiss(0, "the map's welcome");
    Dismiss(kEscape, "the tutorial question");
    RunFramesUntil([] { return !TopFader(); });
    EnterTheHouse();
    Dismiss(0, "the uncle's welcome");
    RunFramesUntil([] { return !TopFader(); });
    ASSERT_EQ(GetTopWindow(), quest_);
  }
  void EnterTheHouse() {
    ASSERT_NE(CurrentGameMap, nullptr);
    Click(715, 400);  // the uncle's house on the map
    RunFramesUntil([] { return CastByTag<CQuest>(GetTopWindow()) && !GetSwitchingFlag(); });
    quest_ = CastByTag<CQuest>(GetTopWindow());
    ASSERT_NE(quest_, nullptr);
    ASSERT_EQ(quest_->GetName(), "uncle");
  }
  static void Click(int32_t x, int32_t y) { screen_input::Click(x, y); }
  static void Send(int32_t type, int32_t x, int32_t y) { screen_input::Send(type, x, y); }
  std::string Current() const { return quest_->GetCurrentView() ? quest_->GetCurrentView()->GetName() : ""; }
  CEntity* Entity(const std::string& id) const { return CastByTag<CEntity>(quest_->FindEntity(id)); }
  void Walk(int32_t x, int32_t y, const std::string& to) {
    Click(x, y);
    RunFramesWhileSwitching();
    RunEngineFrame();
    ASSERT_EQ(Current(), to);
  }
  // The stage stays where it is and no completion window comes while the effects run
  // for a while.
  void ExpectStageHolds(int stage) {
    for (int i = 0; i < 40; ++i) RunEngineFrame();
    EXPECT_EQ(quest_->GetTaskNumber(), stage);
    EXPECT_EQ(LiveDialog<CCompleteWindow>(), nullptr);
  }
  void WaitForStage(int stage) {
    RunFramesUntil([&] { return quest_->GetTaskNumber() == stage; });
    ASSERT_EQ(quest_->GetTaskNumber(), stage);
    EXPECT_EQ(LiveDialog<CCompleteWindow>(), nullptr);
  }
  // The screen point of the item's picture on its card in the first task.
  TPoint CardPoint(const std::string& item) {
    auto* panel = static_cast<CQuestPanel*>(quest_->GetPanel());
    auto* card = CastByTag<CEntityTask>(panel->GetTaskList()->Tasks()[0].get());
    EXPECT_NE(card, nullptr);
    if (!card) return TPoint(0, 0);
    const TVec2 at = card->GetItemPos(item);
    const TVec2 size = card->GetItemSize(item);
    return panel->LocalToAbsolute(
        TPoint(static_cast<int32_t>(at.x + size.x * 0.5f), static_cast<int32_t>(at.y + size.y * 0.5f)));
  }
  // The program quits in the middle of the quest and starts again on the same data
  // folder; the house is entered again from the map.
  void QuitAndStartAgain() {
    quest_ = nullptr;
    GameStart::TearDown();
    Start(1920, 1080);
    RunFramesUntil([] { return CurrentGameMap && !TopFader() && !GetSwitchingFlag(); });
    EnterTheHouse();
    RunEngineFrame();
  }
  // A point of the framed close-up, from its own coordinates.
  TPoint InCloseUp(int32_t x, int32_t y) const {
    const TRect& at = quest_->GetChildView()->GetAbsRect();
    return TPoint(at.left + x, at.top + y);
  }

  CQuest* quest_ = nullptr;
};

TEST_F(UncleStagesInTheEngine, FourStagesEachEndedByItsAskAcrossAQuitAndANewStart) {
  ASSERT_EQ(quest_->GetTaskNumber(), 1);
  Walk(990, 384, "hall");
  Click(462, 618);  // the book on the floor is not wanted yet
  EXPECT_EQ(quest_->GetHand(), nullptr);
  Walk(30, 384, "room");

  // 1: the mug on the tray.
  Click(888, 230);
  ASSERT_EQ(quest_->GetHand(), Entity("cup"));
  Click(640, 580);
  EXPECT_EQ(quest_->GetValue("cup", "on_tray"), "true");
  WaitForStage(2);
  ExpectStageHolds(2);

  // 2: the apple and the leaf off the little tree make the sprig.
  Click(394, 576);
  ExpectStageHolds(2);  // one part alone makes nothing
  Click(346, 616);
  WaitForStage(3);

  // 3: the book goes into the opened cupboard and counts on its card through it.
  Walk(990, 384, "hall");
  auto* cupboard = CastByTag<CContainer>(quest_->FindEntity("cupboard"));
  ASSERT_NE(cupboard, nullptr);
  Click(200, 420);  // opened with an empty hand
  EXPECT_TRUE(cupboard->IsOpened());
  Click(462, 618);
  CEntity* book = Entity("book");
  ASSERT_EQ(quest_->GetHand(), book);
  Click(200, 420);
  EXPECT_EQ(quest_->GetHand(), nullptr);
  EXPECT_EQ(cupboard->FindChild("book"), book);
  WaitForStage(4);

  // What the script has shown or hidden so far comes back as it was drawn.
  std::map<std::string, bool> drawn;
  for (const std::string& id : quest_bot::UncleQuestBot::ScriptShownThings()) {
    auto* thing = Entity(id);
    ASSERT_NE(thing, nullptr) << id;
    drawn[id] = thing->IsDrawn();
  }
  EXPECT_TRUE(drawn.at("tray_sprig"));
  QuitAndStartAgain();
  for (const auto& [id, wasDrawn] : drawn) EXPECT_EQ(Entity(id)->IsDrawn(), wasDrawn) << id;
  ASSERT_EQ(quest_->GetTaskNumber(), 4);
  ASSERT_EQ(Current(), "hall");
  cupboard = CastByTag<CContainer>(quest_->FindEntity("cupboard"));
  ASSERT_NE(cupboard, nullptr);
  EXPECT_TRUE(cupboard->IsOpened());
  EXPECT_NE(cupboard->FindChild("book"), nullptr);

  // 4: the crank out of the opened safe, home to its card with a right click, the
  // machine opened, the crank fitted on its hub, the start button pressed.
  quest_->SetValue("screen", "opened", "true");
  CEntity* crank = Entity("ruchka");
  ASSERT_NE(crank, nullptr);
  crank->TakeToHand();
  ASSERT_EQ(quest_->GetHand(), crank);
  Send(TInputEvent::RightDown, 600, 300);
  EXPECT_EQ(quest_->GetHand(), nullptr);
  EXPECT_EQ(crank->GetLocation(), kEntityInPanel);
  Click(905, 480);  // the machine
  ASSERT_EQ(quest_->GetChildView(), quest_->GetView("mechanizm"));
  RunFramesUntil([&] { return quest_->GetViewBack()->IsAttached(); });
  ASSERT_TRUE(quest_->GetViewBack()->IsAttached());
  TPoint start = InCloseUp(708, 458);
  Click(start.x, start.y);  // no crank yet: the machine stays still
  EXPECT_NE(Entity("start_btn")->GetValue("started"), "true");
  const TPoint card = CardPoint("ruchka");
  Click(card.x, card.y);
  ASSERT_EQ(quest_->GetHand(), crank);
  const TPoint hub = InCloseUp(110, 436);
  Click(hub.x, hub.y);
  EXPECT_EQ(quest_->GetHand(), nullptr);
  auto* mount = CastByTag<CContainer>(quest_->FindEntity("crank_mount"));
  ASSERT_NE(mount, nullptr);
  EXPECT_EQ(mount->FindChild("ruchka"), crank);
  // 5: the card asks for the start button.
  WaitForStage(5);
  ExpectStageHolds(5);

  Click(start.x, start.y);
  EXPECT_EQ(Entity("start_btn")->GetValue("started"), "true");
  size_t machines = 0;
  for (CBaseEffect* effect : quest_->Effects().Live()) {
    machines += CastByTag<CMechanizmMover>(effect) || CastByTag<CLightFlashEffect>(effect) ||
                CastByTag<CScanEffect>(effect) || CastByTag<CFanEffect>(effect);
  }
  EXPECT_EQ(machines, 4u);
  CFloatHandle* gear = AsFloatHandle(Entity("shesternya_1")->GetModelPart("entity.angle"));
  ASSERT_NE(gear, nullptr);
  RunEngineFrame();
  EXPECT_LT(gear->GetValue(), 0.0f);  // the first gear turns backwards

  // The gears turn about once backwards and the close-up shuts; then the quest is done.
  RunFramesUntil([&] { return LiveDialog<CCompleteWindow>() != nullptr; });
  EXPECT_EQ(quest_->GetChildView(), nullptr);
  ASSERT_NE(LiveDialog<CCompleteWindow>(), nullptr);
  EXPECT_EQ(quest_->GetTaskNumber(), 5);
  EXPECT_EQ(quest_->GetValue("machine", "ran"), "true");
}

// The house entered again, after its first visit: its welcome is not shown again, and
// the uncle greets the player (the opening line is the one thing an entering says).
class UncleEnteringInTheEngine : public UncleStagesInTheEngine {
 protected:
  static bool Says(const std::string& textId) {
    CCharacterEffect* uncle = CCharacterEffect::GetCurrent();
    const CText* text = uncle ? uncle->Bubble().GetText() : nullptr;
    return uncle && !uncle->IsSilent() && text && text->GetText() == Localize(textId);
  }
};

TEST_F(UncleEnteringInTheEngine, AReturningPlayerIsGreetedByTheUncleAndNotWelcomedAgain) {
  quest_->LeaveLocation();
  quest_ = nullptr;
  RunFramesUntil([] { return GetTopWindow() == CurrentGameMap && !GetSwitchingFlag() && !TopFader(); });
  EnterTheHouse();
  RunFramesUntil([] { return Says("uncle_talk_hello"); });
  EXPECT_TRUE(Says("uncle_talk_hello")) << "a returning player is not greeted";
  for (int frame = 0; frame < 30; ++frame) {
    ASSERT_EQ(ShowingPopup(), nullptr) << "the welcome again at the second entering";
    RunEngineFrame();
  }
}

}  // namespace
