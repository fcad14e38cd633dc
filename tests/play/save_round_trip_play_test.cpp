// Saves compared whole across a new start. In the started engine a player makes a random
// sequence of moves, with several seeds: in Joe's build room (buying, the tools panel,
// the rubbish, partial scrubbing, putting the tool back) and in the demo quest (random
// clicks on what its scenes show). The game saves as it does when the program quits, the
// engine is shut down and started again on the same data folder, the location is opened
// again, and everything the player can see and use must be as it was saved.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine/app/engine_frame.h"
#include "engine/settings/game_progress.h"
#include "engine/sprite/cell_sprite.h"
#include "engine/strings/flag_text.h"
#include "game/quest/build.h"
#include "game/quest/tasks/task_manager.h"
#include "game/quest/tools/tool_item.h"
#include "game/quest/tools/tools_content.h"
#include "game/quest/tools/tools_panel.h"
#include "game/screens/map/game_map.h"
#include "game/world/build_view.h"
#include "game/world/buy_entity.h"
#include "game/world/clean_entity.h"
#include "game/world/container.h"
#include "game/world/effects/confirm.h"
#include "game/world/rotable_entity.h"
#include "game/world/view_back.h"
#include "platform/window/main_window.h"
#include "tests/play/build_room_reads.h"
#include "tests/support/game/game_start_fixture.h"
#include "tests/support/game/location_state.h"
#include "tests/support/game/quest_engine_fixture.h"
#include "tests/support/game/screen_input.h"
#include "ui/window_manager.h"

using build_room::kJoesRubbish;
using build_room::LayerBox;

namespace {

class SaveRoundTrip : public GameStart {
 protected:
  // The frames counted below stand for the same time on any machine.
  SaveRoundTrip() { frameStepMs_ = 50; }
  void SetUp() override { StartInJoesBuild(); }
  void TearDown() override {
    EndGameProgress();
    GameStart::TearDown();
  }
  // The engine as the program starts it, on this test's data folder, with the player's
  // progress and Joe's build room opened on a player who has been there (no welcome, the
  // tools unlocked). Money comes from the saved progress once there is one.
  void StartInJoesBuild() {
    Start(1920, 1080);  // windowed 1024×768: screen pixels are logical pixels
    for (TWindow* window : TopLevelWindows()) CloseWindow(window);
    TSettings& store = *GetSettingsStore();
    TGameProgress* progress = StartGameProgress(store);  // reads the player's values back
    store.SetUserString("joe_visted", "1");
    store.SetUserString("joeallow_tools", "true");
    if (store.GetUserString("money", "").empty()) progress->mMoney = 2000.0f;
    build_ = new CBuild;
    build_->LoadBuild("joe");
    OpenWindow(build_);
    build_->EnterLocation();
    RunEngineFrame();
  }
  // What the game writes when the program quits in the build (the map saves with its
  // location, then the progress), then the engine shut down and started again on the
  // same data folder.
  void SaveQuitAndStartAgain() {
    build_->SaveQuest();
    GetGameProgress()->SaveGame();
    EndGameProgress();
    ShutdownEngine();
    DestroyMainWindow();
    ClearWindowMessages();
    StartInJoesBuild();
  }
  static void RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunEngineFrame();
  }
  static CToolsPanel* ToolsOf(CBuild* build) { return CastByTag<CToolsPanel>(build->GetToolsPanel()); }
  static void ToggleTools(CBuild* build) {
    screen_input::Click(950, 20);
    CToolsPanel* tools = ToolsOf(build);
    RunFramesUntil([tools] { return !tools || !tools->IsMoving(); });
  }

  // The rubbish into the bin, which puts the stain next on the task list, then the brush
  // taken from the tools panel.
  void TakeTheBrushToTheStain() {
    auto* room = CastByTag<CBuildView>(build_->GetCurrentView());
    ASSERT_TRUE(room && room->GetTaskManager());
    CTaskManager* tasks = room->GetTaskManager();
    // The message that greets the player on entering is clicked away first.
    RunFrames(60);
    for (int tries = 0; tries < 3 && GetTopFader(); ++tries) {
      screen_input::Click(100, 700);
      RunFrames(60);
    }
    ASSERT_EQ(GetTopFader(), nullptr);
    for (const char* id : kJoesRubbish) {
      const TRect box = LayerBox(build_, id);
      screen_input::Click((box.left + box.right) / 2, (box.top + box.bottom) / 2);
      RunFrames(5);
      RunFramesUntil([this, id] { return !build_->FindEntity(id); });
      ASSERT_EQ(build_->FindEntity(id), nullptr) << id << " goes to the bin";
    }
    RunFramesUntil([tasks] { return tasks->GetCurrentTask() && tasks->GetCurrentTask()->GetId() == "scrub_stain"; });
    ASSERT_TRUE(tasks->GetCurrentTask() && tasks->GetCurrentTask()->GetId() == "scrub_stain");
    ASSERT_NE(ToolsOf(build_), nullptr);
    // The tools button answers once the room has settled.
    RunFrames(60);
    if (!ToolsOf(build_)->IsShown()) ToggleTools(build_);
    ASSERT_TRUE(ToolsOf(build_)->IsShown()) << "the tools button opens the panel";
    screen_input::Click(700, 90);
    RunFrames(10);
    ASSERT_NE(build_->GetHand(), nullptr) << "the brush is taken from the panel";
  }

  CBuild* build_ = nullptr;

  // One move of the player, chosen by the generator among those that make sense now.
  static void PlayOneMove(CBuild* build, std::mt19937& random) {
    if (GetTopFader()) {  // a message that came up is read and clicked away first
      RunFrames(15);
      screen_input::Click(100, 700);
      RunFrames(15);
      return;
    }
    CToolsPanel* tools = ToolsOf(build);
    const bool held = build->GetHand() != nullptr;
    switch (random() % 7) {
      case 0: {  // the sofa: over it, a click, "yes" in its popup
        auto* sofa = CastByTag<CBuyEntity>(build->FindEntity("sofa"));
        if (held || !sofa || !FlagFromText(sofa->GetValue("glow_effect"), false)) break;
        screen_input::Send(TInputEvent::MouseMove, 510, 480);
        RunFrames(5);
        screen_input::Click(512, 482);
        RunFramesUntil([build] { return CastByTag<TConfirm>(build->GetModalEffect()); });
        RunFrames(30);
        screen_input::Click(510, 354);
        RunFramesUntil([build] { return !build->GetModalEffect(); });
        screen_input::Send(TInputEvent::MouseMove, 300, 200);
        break;
      }
      case 1:  // the tools panel opened or closed by its button (a held tool goes home)
        ToggleTools(build);
        break;
      case 2: {  // the brush from the open panel: bought in the shop or taken off the rack
        if (held || !tools || !tools->IsShown()) break;
        screen_input::Click(700, 90);
        RunFrames(10);
        break;
      }
      case 3:
      case 6: {  // a piece of rubbish clicked into the bin
        if (held) break;
        const std::string id = kJoesRubbish[random() % kJoesRubbish.size()];
        if (!build->FindEntity(id)) break;
        const TRect box = LayerBox(build, id);
        screen_input::Click((box.left + box.right) / 2, (box.top + box.bottom) / 2);
        RunFrames(40);
        break;
      }
      case 4: {  // a few strokes over part of the stain with the button down
        if (!held) break;
        const TRect box = LayerBox(build, "stain");
        const int rows = 1 + static_cast<int>(random() % 3);
        int y = box.top + static_cast<int>(random() % static_cast<unsigned>(box.bottom - box.top));
        screen_input::Send(TInputEvent::MouseMove, box.left, y);
        screen_input::Send(TInputEvent::LeftDown, box.left, y);
        for (int row = 0; row < rows; ++row, y = std::min(y + 8, static_cast<int>(box.bottom) - 2)) {
          const int reach = box.left + static_cast<int>(random() % static_cast<unsigned>(box.right - box.left));
          for (int x = box.left; x <= reach; x += 10) screen_input::Send(TInputEvent::MouseMove, x, y);
        }
        screen_input::Send(TInputEvent::LeftUp, box.left, y);
        break;
      }
      default:  // a right click sends a held tool home; then a moment passes
        if (held) screen_input::Send(TInputEvent::RightDown, 400, 300);
        RunFrames(20);
        break;
    }
  }
};

TEST_F(SaveRoundTrip, JoesBuildRoomComesBackWholeAfterRandomPlayAndANewStart) {
  for (const unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    if (seed != 1u) {
      // Each seed from a new player: an empty data folder.
      TearDown();
      for (const auto& entry : std::filesystem::directory_iterator(data_.path())) std::filesystem::remove_all(entry);
      StartInJoesBuild();
    }
    ASSERT_NE(build_, nullptr);
    std::mt19937 random(seed);
    for (int move = 0; move < 40; ++move) {
      SCOPED_TRACE("move " + std::to_string(move));
      PlayOneMove(build_, random);
    }

    build_->SaveQuest();  // the state as written: a held tool goes home first
    const std::vector<std::string> saved = location_state::Describe(*build_);
    SaveQuitAndStartAgain();
    const std::vector<std::string> restored = location_state::Describe(*build_);
    location_state::ExpectSame(saved, restored);
  }
}

// Passes of the brush over the whole stain, as a player scrubs it: a stain that looks
// clean counts as clean and its task is struck out.
TEST_F(SaveRoundTrip, PassesOverTheWholeStainCleanItAndStrikeItsTask) {
  TakeTheBrushToTheStain();
  if (HasFatalFailure()) return;
  const TRect box = LayerBox(build_, "stain");
  auto* stain = CastByTag<CCleanEntity>(build_->FindEntity("stain"));
  ASSERT_NE(stain, nullptr);
  TSafePointer<CEntity*> watched(stain);
  for (int pass = 0; pass < 4 && watched.IsSet() && !FlagFromText(stain->GetValue("done"), false); ++pass) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    for (int y = box.top + 6; y < box.bottom; y += 12) {
      screen_input::Send(TInputEvent::MouseMove, box.left, y);
      screen_input::Send(TInputEvent::LeftDown, box.left, y);
      for (int x = box.left; x <= box.right; x += 10) screen_input::Send(TInputEvent::MouseMove, x, y);
      screen_input::Send(TInputEvent::LeftUp, box.right, y);
    }
    if (!build_->GetHand()) break;  // the brush went home: the stain is done
  }
  RunFrames(20);
  ASSERT_TRUE(watched.IsSet());
  EXPECT_EQ(stain->GetValue("done"), "true") << "dirt left " << stain->GetTypedModel()->dirtSum;
  CTaskManager* tasks = CastByTag<CBuildView>(build_->GetCurrentView())->GetTaskManager();
  // The last task of its group: it stays current, struck out, until the next group starts.
  RunFramesUntil([tasks] {
    CTaskManager::CTask* task = tasks->GetCurrentTask();
    return !task || task->GetId() != "scrub_stain" || task->IsDone();
  });
}

}  // namespace

namespace {

// The demo quest played by random clicks on what its scenes show: the entities of the
// current view (taking, applying, opening close-ups), its exits, the frame of an open
// child view, the panel's strip, and right clicks that send a held item home.
class QuestSaveRoundTrip : public QuestInTheEngine {
 protected:
  // The frames counted below stand for the same time on any machine.
  QuestSaveRoundTrip() { frameStepMs_ = 50; }
  void SetUp() override { OpenUncle(); }
  void OpenUncle() {
    OpenQuest("uncle");
    OpenWindow(quest_);
    RunEngineFrame();
  }
  void SaveQuitAndStartAgain() {
    quest_->SaveQuest();
    ShutdownEngine();  // the window manager deletes the opened quest
    DestroyMainWindow();
    ClearWindowMessages();
    OpenUncle();
  }
  void PlayOneMove(std::mt19937& random) {
    CView* view = quest_->GetChildView() ? quest_->GetChildView() : quest_->GetCurrentView();
    std::vector<TPoint> targets = {TPoint(990, 384), TPoint(30, 384), TPoint(512, 700), TPoint(850, 130)};
    if (view) {
      for (CBaseEntity* base : view->Entities()) {
        auto* entity = CastByTag<CDrawableEntity>(base);
        if (!entity || !entity->IsDrawn() || !entity->GetModel()) continue;
        const TBatchImage& box = *entity->GetModel();
        targets.push_back(view->ToScreenPoint(TPoint(box.x + box.width / 2, box.y + box.height / 2)));
      }
    }
    const TPoint at = targets[random() % targets.size()];
    if (random() % 5 == 0) {
      Send(TInputEvent::RightDown, at.x, at.y);
    } else {
      Click(at.x, at.y);
    }
    RunFramesWhileSwitching();
    for (int i = 0; i < 5; ++i) RunEngineFrame();
    // A dialog that came up is clicked away once it has faded in.
    for (int tries = 0; tries < 3 && GetTopFader(); ++tries) {
      for (int i = 0; i < 15; ++i) RunEngineFrame();
      Click(100, 700);
    }
  }
};

// The chair's close-up half done: the seat turned upright and put in the frame, the
// backrest taken, turned once and laid down elsewhere on the bench. After a new start the
// hall is on screen without the close-up and the rest of the house is as it was saved;
// opened again, the close-up starts afresh, as its file makes it, and the chair can be
// mended from there.
TEST_F(QuestSaveRoundTrip, AHalfMendedChairStartsAfreshAfterANewStart) {
  Click(990, 384);  // the room's right edge: the hall
  RunFramesWhileSwitching();
  ASSERT_EQ(quest_->GetCurrentView()->GetName(), "hall");
  Click(731, 585);  // the broken chair
  RunFramesUntil([this] { return quest_->GetChildView() && quest_->GetViewBack()->IsAttached(); });
  ASSERT_TRUE(quest_->GetViewBack()->IsAttached());

  // The view's top-left corner is (112, 26); the parts lie on the bench.
  const TPoint seatHome(112 + 400, 26 + 296), seatLying(112 + 140, 26 + 490), backrestLying(112 + 670, 26 + 500);
  auto upright = [this](TPoint at) {
    auto* part = CastByTag<CRotableEntity>(quest_->GetHand());
    for (int turns = part ? (360 - part->GetAngle()) / 90 % 4 : 0; turns > 0; --turns) {
      Send(TInputEvent::RightDown, at.x, at.y);
      RunEngineFrame();
    }
  };
  Click(seatLying.x, seatLying.y);
  auto* seat = CastByTag<CRotableEntity>(quest_->GetHand());
  ASSERT_TRUE(seat && seat->GetId() == "seat");
  upright(seatHome);
  Click(seatHome.x, seatHome.y);
  ASSERT_EQ(seat->GetValue("placed"), "true");
  Click(backrestLying.x, backrestLying.y);
  auto* backrest = CastByTag<CRotableEntity>(quest_->GetHand());
  ASSERT_TRUE(backrest && backrest->GetId() == "backrest");
  Send(TInputEvent::RightDown, 300, 480);
  RunEngineFrame();
  Click(300, 480);  // laid down on the bench
  ASSERT_EQ(quest_->GetHand(), nullptr);

  quest_->SaveQuest();
  const std::vector<std::string> saved = location_state::Describe(*quest_);
  SaveQuitAndStartAgain();
  ASSERT_EQ(quest_->GetCurrentView()->GetName(), "hall");
  EXPECT_EQ(quest_->GetChildView(), nullptr);
  Click(731, 585);
  RunFramesUntil([this] { return quest_->GetChildView() && quest_->GetViewBack()->IsAttached(); });
  location_state::ExpectSame(saved, location_state::Describe(*quest_));

  auto* chair = CastByTag<CContainer>(quest_->FindEntity("chair"));
  ASSERT_NE(chair, nullptr);
  EXPECT_EQ(chair->FindChild("seat"), nullptr);
  for (const char* id : {"seat", "backrest"}) {
    SCOPED_TRACE(id);
    auto* part = CastByTag<CRotableEntity>(quest_->FindEntity(id));
    ASSERT_NE(part, nullptr);
    EXPECT_NE(part->GetValue("placed"), "true");
    EXPECT_TRUE(part->GetAngle() == 0 || part->GetAngle() == 90 || part->GetAngle() == 180) << part->GetAngle();
  }
  // Both parts lie on the bench again, and the chair is mended from there.
  for (const auto& [id, lying, home] :
       {std::tuple("seat", seatLying, seatHome), std::tuple("backrest", backrestLying, TPoint(112 + 400, 26 + 200))}) {
    SCOPED_TRACE(id);
    Click(lying.x, lying.y);
    ASSERT_NE(quest_->GetHand(), nullptr);
    ASSERT_EQ(quest_->GetHand()->GetId(), id);
    upright(home);
    Click(home.x, home.y);
    EXPECT_EQ(quest_->GetHand(), nullptr);
  }
  RunFramesUntil([this] { return !quest_->GetChildView(); });
  EXPECT_EQ(quest_->FindEntity("chair_pile")->GetValue("fixed"), "true");
}

TEST_F(QuestSaveRoundTrip, TheDemoQuestComesBackWholeAfterRandomPlayAndANewStart) {
  for (const unsigned seed : {4u, 5u, 6u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    if (seed != 4u) {
      GameStart::TearDown();
      for (const auto& entry : std::filesystem::directory_iterator(data_.path())) std::filesystem::remove_all(entry);
      OpenUncle();
    }
    std::mt19937 random(seed);
    for (int move = 0; move < 30 && GetTopWindow() == quest_; ++move) PlayOneMove(random);
    if (GetTopWindow() != quest_) continue;  // the quest ended and left: nothing to compare
    // A close-up does not outlast a new start: it is closed before the state is taken.
    if (CView* child = quest_->GetChildView()) {
      quest_->CloseView(child->GetName());
      RunFramesUntil([this] { return !quest_->GetChildView(); });
      ASSERT_EQ(quest_->GetChildView(), nullptr);
    }
    quest_->SaveQuest();
    const std::vector<std::string> saved = location_state::Describe(*quest_);
    SaveQuitAndStartAgain();
    location_state::ExpectSame(saved, location_state::Describe(*quest_));
  }
}

}  // namespace
