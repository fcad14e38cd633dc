// Uncle's room with its real quest panel in the started engine: the strip and its
// buttons drawn at the bottom, the mug brought into its card and taken back into the
// hand by clicks, the tray moving the panel to the compiler stage, and the compiler
// making its sprig from the apple and the leaf, across saves into the player's settings:
// a part waiting in the compiler stays there, the parts it used stay used up, and the
// panel moves on to the next stage.

#include <gtest/gtest.h>

#include "anim/core/animation.h"
#include "game/quest/panel/entity_compiler.h"
#include "game/quest/panel/hint_button2.h"
#include "game/quest/panel/quest_panel.h"
#include "game/quest/panel/static_panel.h"
#include "game/world/entity.h"
#include "tests/support/game/quest_engine_fixture.h"
#include "ui/window_fader.h"
#include "ui/window_helpers.h"
#include "ui/window_manager.h"

namespace {

class UnclePanelInTheEngine : public QuestInTheEngine {
 protected:
  void SetUp() override {
    OpenQuest("uncle");
    OpenWindow(quest_);
    RunEngineFrame();
  }
  CStaticPanel& List() { return *static_cast<CQuestPanel*>(quest_->GetPanel())->GetTaskList(); }
  // Takes the entity into the hand and lets it go home into its panel item.
  void PutIntoThePanel(const std::string& id) {
    auto* entity = CastByTag<CEntity>(quest_->FindEntity(id));
    ASSERT_NE(entity, nullptr) << id;
    entity->TakeToHand();
    entity->PutBack();
  }
  // Saved into the player's settings (a waiting completion window, opened by the save,
  // closed), the window closed, the quest loaded and opened again.
  void SaveAndReopen() {
    quest_->SaveQuest();
    if (GetTopFader()) CloseWindow(GetTopFader());
    TSafePointer<CQuest*> watch(quest_);
    CloseWindow(quest_);
    RunEngineFrame();
    ASSERT_TRUE(watch.IsNull());
    LoadQuest("uncle");
    OpenWindow(quest_);
    RunEngineFrame();
  }
  CEntityCompiler* Compiler() { return CastByTag<CEntityCompiler>(Task(0)); }
  CEntityTask* Task(size_t slot) {
    return slot < List().Tasks().size() ? CastByTag<CEntityTask>(List().Tasks()[slot].get()) : nullptr;
  }
};

TEST_F(UnclePanelInTheEngine, TheMugGoesIntoItsCardComesBackTheTrayBringsTheCompilerAndSavesKeepItsParts) {
  auto* panel = static_cast<CQuestPanel*>(quest_->GetPanel());
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->GetParent(), quest_);
  CEntityTask* card = Task(0);
  ASSERT_NE(card, nullptr);
  ASSERT_NE(card->FindItem("cup"), nullptr);
  // Wait for the card's fade-in and the hint button's pop.
  RunFramesUntil([&] { return !card->IsAnimating(); });
  CAnimator& hint = panel->GetHintButton()->GetAnimator();
  RunFramesUntil([&] { return !hint.GetCurrentAnimation() || !hint.GetCurrentAnimation()->IsPlaying(); });
  // The cream strip at the bottom, its task tray, and the blue hint button.
  EXPECT_TRUE(Near(PixelAt(76, 700), 0xFFFFF3D6)) << std::hex << PixelAt(76, 700);
  EXPECT_TRUE(Near(PixelAt(860, 740), 0xFFF2E2BC)) << std::hex << PixelAt(860, 740);
  EXPECT_TRUE(Near(PixelAt(920, 674), 0xFF2F6E9A)) << std::hex << PixelAt(920, 674);
  // Above the strip the scene shows through.
  EXPECT_FALSE(Near(PixelAt(20, 650), 0xFFFFF3D6)) << std::hex << PixelAt(20, 650);

  CEntity* cup = CastByTag<CEntity>(quest_->FindEntity("cup"));
  ASSERT_NE(cup, nullptr);
  Click(888, 230);  // the mug's Pick takes it into the hand
  ASSERT_EQ(quest_->GetHand(), cup);
  Click(800, 700);  // the free part of the task list: the mug goes home into its card
  EXPECT_EQ(quest_->GetHand(), nullptr);
  EXPECT_EQ(card->GetItemEntity("cup"), cup);
  EXPECT_EQ(cup->GetLocation(), kEntityInPanel);
  // Its card shows the mug's mustard picture now.
  const TVec2 item = card->GetItemPos("cup");
  const TVec2 size = card->GetItemSize("cup");
  const TPoint onItem = panel->LocalToAbsolute(
      TPoint(static_cast<int32_t>(item.x + size.x * 0.45f), static_cast<int32_t>(item.y + size.y * 0.7f)));
  RunEngineFrame();
  EXPECT_TRUE(Near(PixelAt(onItem.x, onItem.y), 0xFFF3A712)) << std::hex << PixelAt(onItem.x, onItem.y);

  Click(onItem.x, onItem.y);  // a press on the filled item gives the mug back
  ASSERT_EQ(quest_->GetHand(), cup);
  EXPECT_EQ(card->GetItemEntity("cup"), nullptr);
  EXPECT_TRUE(card->FindItem("cup")->filled);

  Click(640, 580);  // on the tray: the script moves the panel to stage 2
  EXPECT_EQ(cup->GetValue("on_tray"), "true");
  EXPECT_EQ(quest_->GetTaskNumber(), 2);
  CEntityCompiler* compiler = Compiler();
  ASSERT_NE(compiler, nullptr);
  EXPECT_TRUE(compiler->IsAuto());
  // The apple goes into its part of the compiler; the game is saved into the player's
  // settings (which opens the waiting completion window at once) and opened again.
  PutIntoThePanel("apple");
  EXPECT_EQ(compiler->GetItemEntity("apple"), quest_->FindEntity("apple"));
  SaveAndReopen();

  // The apple waits in its part, not back on the tree; the leaf completes the compiler.
  EXPECT_EQ(quest_->GetTaskNumber(), 2);
  compiler = Compiler();
  ASSERT_NE(compiler, nullptr);
  ASSERT_FALSE(compiler->IsDone());
  auto* apple = CastByTag<CEntity>(quest_->FindEntity("apple"));
  ASSERT_NE(apple, nullptr);
  EXPECT_EQ(apple->GetLocation(), kEntityInPanel);
  EXPECT_EQ(compiler->GetItemEntity("apple"), apple);
  EXPECT_EQ(compiler->GetItemEntity("leaf"), nullptr);
  PutIntoThePanel("leaf");
  ASSERT_TRUE(compiler->IsDone());
  EXPECT_NE(compiler->GetItemEntity("sprig"), nullptr);

  // Saved and opened once more (the save runs the waiting stage change): the parts stay
  // used up and the panel has moved on to the book's stage.
  SaveAndReopen();
  EXPECT_EQ(quest_->GetTaskNumber(), 3);
  ASSERT_NE(Task(0), nullptr);
  EXPECT_NE(Task(0)->FindItem("book"), nullptr);
  for (const char* part : {"apple", "leaf"}) {
    auto* entity = CastByTag<CEntity>(quest_->FindEntity(part));
    EXPECT_TRUE(!entity || entity->GetLocation() != kEntityInView) << part << " is back in the room";
  }
  EXPECT_EQ(quest_->GetValue("cup", "on_tray"), "true");
}

}  // namespace
