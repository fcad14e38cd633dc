// The game's dialogs in a location, in the started engine: the quest's message shows its
// text with the speaker's picture and reports back when a click closes it, its
// completion window is the game's, and its menu command opens the quest's pause menu
// (the build mode's for a restaurant's build screen), whose buttons act.

#include <gtest/gtest.h>

#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/settings/game_progress.h"
#include "game/quest/build.h"
#include "game/quest/quest_services.h"
#include "game/screens/dialogs/complete_window.h"
#include "game/screens/dialogs/confirm_menu.h"
#include "game/screens/dialogs/modal_text_message.h"
#include "game/screens/dialogs/pause_menus.h"
#include "tests/support/game/live_dialogs.h"
#include "tests/support/game/quest_engine_fixture.h"
#include "ui/model_bridge.h"
#include "ui/window_helpers.h"

namespace {

using live_dialogs::ClickButton;
using live_dialogs::LiveDialog;

class QuestDialogsInTheEngine : public QuestInTheEngine {
 protected:
  void SetUp() override {
    OpenQuest("uncle");
    OpenWindow(quest_);
    RunEngineFrame();
  }
  // Frames until the top fader is gone.
  static void RunUntilNoDialog() {
    RunFramesUntil([] { return GetTopFader() == nullptr; });
  }
};

TEST_F(QuestDialogsInTheEngine, TheMessageShowsTextAndPictureAndReportsBack) {
  quest_->SetActor("uncle");
  quest_->ModalTextMessage("uncle_welcome", "");
  auto* fader = CastByTag<TWindowFader>(GetTopFader());
  ASSERT_NE(fader, nullptr);
  EXPECT_EQ(GetActivePopupId(fader), "uncle_welcome");
  EXPECT_EQ(quest_->GetPortrait(), "candy");  // the picture goes back for the next message
  RunFramesUntil([] { return LiveDialog<CModalTextMessage>() != nullptr; });
  auto* message = LiveDialog<CModalTextMessage>();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->GetAnimationFile(), "effects/modal_text_map.xml");
  auto* text = CastByTag<CText>(message->GetAnimator().GetModel("text"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetText(), Localize("uncle_welcome"));
  EXPECT_EQ(SpriteModelSize(message->GetAnimator().GetModel("pic")), TVec2(96, 96));  // the uncle

  screen_input::Click(100, 100);  // anywhere
  RunUntilNoDialog();
  EXPECT_EQ(GetTopFader(), nullptr);
  EXPECT_TRUE(quest_->Events().GetPending().type.empty());  // the quest read the result

  quest_->ShowQuestCompleteWindow("uncle_done", "");
  ASSERT_NE(GetTopFader(), nullptr);
  EXPECT_EQ(GetActivePopupId(CastByTag<TWindowFader>(GetTopFader())), "uncle_done");
  RunFramesUntil([] { return LiveDialog<CCompleteWindow>() != nullptr; });
  ASSERT_NE(LiveDialog<CCompleteWindow>(), nullptr);
  EXPECT_EQ(LiveDialog<CCompleteWindow>()->GetKind(), "quest");
  screen_input::Click(500, 300);
  RunUntilNoDialog();
  EXPECT_EQ(GetTopFader(), nullptr);  // closed; the script's answer leaves the location
}

TEST_F(QuestDialogsInTheEngine, TheMenuCommandOpensTheQuestsPauseMenu) {
  quest_->OnCommand("menu");  // the panel's menu button
  RunFramesUntil([] { return LiveDialog<CQuestMenu>() != nullptr; });
  CQuestMenu* menu = LiveDialog<CQuestMenu>();
  ASSERT_NE(menu, nullptr);

  live_dialogs::ExpectOptionsReturnTo(menu);
  if (HasFatalFailure()) return;

  // No main menu to go to: the location stays where it is.
  ClickButton(menu, "menu");
  EXPECT_EQ(GetTopWindow(), quest_);
  EXPECT_EQ(LiveDialog<CQuestMenu>(), menu);

  ClickButton(menu, "quit");
  ASSERT_NE(GetExclusiveWindow(), nullptr);  // the quit confirmation
  RunFramesUntil([] { return LiveDialog<CConfirmMenu>() != nullptr; });
  screen_input::Key(27);
  RunFramesUntil([menu] { return LiveDialog<CQuestMenu>() == menu; });
  EXPECT_EQ(GetExclusiveWindow(), nullptr);

  ClickButton(menu, "resume");
  RunUntilNoDialog();
  EXPECT_EQ(GetTopFader(), nullptr);
  EXPECT_EQ(GetTopWindow(), quest_);
}

TEST_F(QuestDialogsInTheEngine, ABuildScreenGetsTheBuildMenuWhoseMapButtonLeaves) {
  CloseWindow(quest_);
  RunEngineFrame();
  StartGameProgress(*GetSettingsStore());
  auto* build = new CBuild;
  build->LoadBuild("joe");
  OpenWindow(build);
  RunEngineFrame();
  TSafePointer<CQuest*> watch(build);

  GetQuestServices().openPauseMenu(build);  // as the day chooser's menu button does
  RunFramesUntil([] { return LiveDialog<CBuildMenu>() != nullptr; });
  ASSERT_NE(LiveDialog<CBuildMenu>(), nullptr);
  ClickButton(LiveDialog<CBuildMenu>(), "map");
  RunFramesUntil([&watch] { return watch.IsNull(); });  // no map here: the location closes
  EXPECT_TRUE(watch.IsNull());
  EXPECT_EQ(GetTopFader(), nullptr);
  EndGameProgress();
}

}  // namespace
