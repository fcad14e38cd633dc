// Uncle's room with its real quest panel in the started engine: the strip and its
// buttons drawn at the bottom, the mug brought into its card and taken back into the
// hand by clicks, the tray moving the panel to the compiler stage, and the compiler
// making its sprig from the apple and the leaf.

#include <gtest/gtest.h>

#include "anim/core/animation.h"
#include "game/quest/panel/entity_compiler.h"
#include "game/quest/panel/hint_button2.h"
#include "game/quest/panel/quest_panel.h"
#include "game/quest/panel/static_panel.h"
#include "game/world/entity.h"
#include "tests/map/quest_engine_fixture.h"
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
  CEntityTask* Task(size_t slot) {
    return slot < List().Tasks().size() ? CastByTag<CEntityTask>(List().Tasks()[slot].get()) : nullptr;
  }
};

TEST_F(UnclePanelInTheEngine, TheMugGoesIntoItsCardComesBackAndTheTrayBringsTheCompiler) {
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
  EXPECT_TRUE(Near(PixelAt(920, 674), 0xFF5FA8D3)) << std::hex << PixelAt(920, 674);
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
  auto* compiler = CastByTag<CEntityCompiler>(List().Tasks().empty() ? nullptr : List().Tasks()[0].get());
  ASSERT_NE(compiler, nullptr);
  EXPECT_TRUE(compiler->IsAuto());
  for (const char* part : {"apple", "leaf"}) {
    auto* entity = CastByTag<CEntity>(quest_->FindEntity(part));
    ASSERT_NE(entity, nullptr) << part;
    entity->TakeToHand();
    entity->PutBack();
  }
  ASSERT_TRUE(compiler->IsDone());
  EXPECT_NE(compiler->GetItemEntity("sprig"), nullptr);
  RunFramesUntil([&] { return !compiler->IsAnimating(); });
}

}  // namespace
