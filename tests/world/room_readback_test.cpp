// The demo quest "uncle": its base view "room" loaded from the repository's assets and
// drawn headless; the picture is left as "snapshots/quest_uncle_room.png" in the build
// folder for a person to look at.

#include <gtest/gtest.h>

#include <filesystem>

#include "anim/core/animation.h"
#include "engine/assets/image_file.h"
#include "engine/xml/xml_node.h"
#include "game/world/clean_entity.h"
#include "game/world/effects/particle_effect.h"
#include "game/world/entity.h"
#include "game/world/script/quest_host.h"
#include "game/world/view.h"
#include "tests/anim/readback_fixture.h"
#include "tests/support/test_support.h"

namespace {

// The target in DrawQuest, the row step in At and the PNG calls all use this size, so they must
// change together.
constexpr int kWidth = 1024, kHeight = 768;

// Pixels lie row by row: (340, 40) is index 40 * 1024 + 340 = 41300. Nothing checks the range, and
// x = 1024 would read the first pixel of the next row.
uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) { return pixels[static_cast<size_t>(y) * kWidth + x]; }
int Channel(uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }
// Alpha is compared like the colours, each channel on its own. A difference equal to the tolerance
// still passes: with 12, 0xF6 matches 0xEA but not 0xE9.
bool Near(uint32_t argb, uint32_t expected, int tolerance = 12) {
  for (int shift : {0, 8, 16, 24})
    if (std::abs(Channel(argb, shift) - Channel(expected, shift)) > tolerance) return false;
  return true;
}

class UncleRoom : public anim_test::ReadbackTest {
 protected:
  void SetUp() override {
    ReadbackTest::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be asked for here
    // before going on.
    if (IsSkipped()) return;
    // The link has to be in place before LoadQuest, which reads the quest through the fixture's
    // asset root.
    std::filesystem::create_directory_symlink(testing_support::SourceDir() / "assets", Assets().Root() / "assets");
    quest_ = std::make_unique<CQuestHost>("uncle");
    ASSERT_TRUE(quest_->LoadQuest());
  }
  void TearDown() override {
    // The quest goes first, while what the base fixture set up still stands.
    quest_.reset();
    ReadbackTest::TearDown();
  }
  std::vector<uint32_t> DrawQuest() {
    return DrawInto(kWidth, kHeight, [&] {
      quest_->DrawTree();
    });
  }
  std::unique_ptr<CQuestHost> quest_;
};

}  // namespace

TEST_F(UncleRoom, TheRoomIsDrawnWithItsPictureAndEntitiesAndTheLampGlowsAfterAHover) {
  CView* room = quest_->GetCurrentView();
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->GetName(), "room");
  auto* lamp = CastByTag<CEntity>(quest_->FindEntity("floor_lamp"));
  auto* teapot = CastByTag<CEntity>(quest_->FindEntity("teapot"));
  ASSERT_TRUE(lamp && teapot && quest_->FindEntity("painting"));
  EXPECT_EQ(teapot->GetAnimator()->GetCurrentAnimationName(), "star");  // twinkling from the start
  for (int i = 0; i < 3; ++i) quest_->UpdateTree(0.02f);

  const std::vector<uint32_t> calm = DrawQuest();
  EXPECT_TRUE(Near(At(calm, 340, 40), 0xFFF6E2B8)) << std::hex << At(calm, 340, 40);    // wallpaper
  EXPECT_TRUE(Near(At(calm, 630, 235), 0xFF76B041)) << std::hex << At(calm, 630, 235);  // the painting's hill
  EXPECT_TRUE(Near(At(calm, 205, 470), 0xFF5B3A29)) << std::hex << At(calm, 205, 470);  // the lamp's stand
  EXPECT_TRUE(Near(At(calm, 760, 512), 0xFF29A19C)) << std::hex << At(calm, 760, 512);  // the teapot
  EXPECT_TRUE(Near(At(calm, 165, 345), 0xFFF6E2B8));  // no glow yet beside the shade

  const TPoint over(205, 360);
  EXPECT_TRUE(lamp->OnMouseOver(over, over));
  // 0.4 s in all, time for the hover to show before the second picture is taken.
  for (int i = 0; i < 20; ++i) quest_->UpdateTree(0.02f);
  const std::vector<uint32_t> lit = DrawQuest();
  // The same pixel as in the calm picture, 40 to the left of the pointer. The test asks only that
  // some channel moved by more than 12, not which colour the glow has.
  EXPECT_FALSE(Near(At(lit, 165, 345), 0xFFF6E2B8)) << std::hex << At(lit, 165, 345);  // the halo

  const auto folder = testing_support::BuildDir() / "snapshots";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(WritePngFile((folder / "quest_uncle_room.png").string(), anim_test::OverBackground(lit, kWidth, kHeight, 0xFF000000)));
}

// Compares two saves byte for byte, with a load in between. That catches whatever is written but
// lost or altered on loading; a state that is never written would go unnoticed.
TEST_F(UncleRoom, SavingAndReloadingGiveTheSameElement) {
  TXmlNode first("QUEST");
  quest_->SaveQuest(first);
  const std::vector<uint8_t> bytes = first.CopyOut();
  TXmlNode saved;
  saved.Attach(bytes.data(), bytes.size());
  CQuestHost again("uncle");
  again.LoadQuestElement(saved);
  TXmlNode second("QUEST");
  again.SaveQuest(second);
  EXPECT_EQ(second.CopyOut(), bytes);
  ASSERT_NE(again.GetCurrentView(), nullptr);
  // Equal bytes alone do not show that the loaded teapot is playing its animation, so that is
  // asked of the new host directly.
  EXPECT_EQ(CastByTag<CEntity>(again.FindEntity("teapot"))->GetAnimator()->GetCurrentAnimationName(), "star");
}

TEST_F(UncleRoom, PickingTheTeapotRunsItsBurstWhichLivesAtLeastASecond) {
  for (int i = 0; i < 2; ++i) quest_->UpdateTree(0.02f);
  auto* teapot = CastByTag<CEntity>(quest_->FindEntity("teapot"));
  // A pastime, no step of the quest: the burst runs and the hook answers that nothing
  // was taken, so the hint never marks the teapot.
  EXPECT_FALSE(teapot->OnClick(TPoint(760, 500)));
  ASSERT_EQ(quest_->Effects().Size(), 1u);
  auto* burst = CastByTag<CParticleEffect>(quest_->Effects().Live().front());
  ASSERT_NE(burst, nullptr);
  float t = 0.0f;
  // The limit of 5 s turns a burst that never ends into a failure below instead of a hang.
  while (!quest_->Effects().Empty() && t < 5.0f) {
    quest_->UpdateTree(0.05f);
    t += 0.05f;
  }
  EXPECT_TRUE(quest_->Effects().Empty());
  EXPECT_GE(t, 1.0f);
}

TEST_F(UncleRoom, ADragWithTheBrushCleansTheWindowWhereItPassed) {
  for (int i = 0; i < 2; ++i) quest_->UpdateTree(0.02f);
  CView* room = quest_->GetCurrentView();
  auto* window = CastByTag<CCleanEntity>(quest_->FindEntity("window_dirt"));
  ASSERT_NE(window, nullptr);
  // Taken before the brush is touched, as the reference for both probes after the stroke.
  const std::vector<uint32_t> dirty = DrawQuest();

  room->OnMouseDown(TPoint(52, 620));  // the brush
  // The click on the brush is followed by an update before the hand is looked at.
  quest_->UpdateTree(0.02f);
  ASSERT_NE(quest_->GetHand(), nullptr);
  EXPECT_EQ(quest_->GetHand()->GetId(), "brush");
  room->OnMouseDown(TPoint(328, 204));
  // Each pass goes there and back over 36 points, 328 to 538 in steps of 6, so four passes send
  // 288 moves, all along the row y = 204.
  for (int pass = 0; pass < 4; ++pass) {
    for (int x = 328; x <= 538; x += 6) room->OnMouseMove(TPoint(x, 204));
    for (int x = 538; x >= 328; x -= 6) room->OnMouseMove(TPoint(x, 204));
  }
  quest_->UpdateTree(0.02f);
  EXPECT_GT(window->GetTotalProgress(), 0.0f);
  // One row of strokes makes progress but must not count as the whole window cleaned.
  EXPECT_NE(window->GetValue("clear"), "true");
  const std::vector<uint32_t> stroked = DrawQuest();
  // Glass shows through on the stroke; the dirt stays below it.
  EXPECT_FALSE(Near(At(stroked, 428, 204), At(dirty, 428, 204), 24)) << std::hex << At(stroked, 428, 204);
  // This probe is 130 pixels below the stroke and may differ by 6 at most, while the one on the
  // stroke must differ by more than 24. The gap keeps small drawing differences from deciding
  // either check.
  EXPECT_TRUE(Near(At(stroked, 428, 334), At(dirty, 428, 334), 6)) << std::hex << At(stroked, 428, 334);

  const auto folder = testing_support::BuildDir() / "snapshots";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(WritePngFile((folder / "quest_uncle_window_stroke.png").string(),
                           anim_test::OverBackground(stroked, kWidth, kHeight, 0xFF000000)));
}
