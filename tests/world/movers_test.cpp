// Movers: the recycle grid, stars flying to their slots, hearts by the guest's mood, and
// the view opener's pending flag.

#include <gtest/gtest.h>

#include "anim/core/anim_function.h"
#include "anim/core/animation.h"
#include "anim/core/handle.h"
#include "game/world/effects/view_opener.h"
#include "game/world/movers/heart_mover.h"
#include "game/world/movers/recycle_mover.h"
#include "game/world/movers/star_mover2.h"
#include "tests/world/action_fixture.h"

using world_test::ActionTest;
using world_test::FakeBuildHost;

// A broken object's shards are cells of 8 pixels, a piece broken in the hand cells of 16;
// both grids are capped at 22 × 22.
TEST(ShardGrid, CellsOfEightOrSixteenPixelsCappedAtTwentyTwoSquare) {
  constexpr double kBroken = 0.125, kInTheHand = 0.0625;
  struct Case {
    double cellFactor;
    int w, h, columns, rows, records;
  } cases[] = {
      {kBroken, 100, 60, 12, 7, 168}, {kBroken, 400, 400, 22, 22, 968},    {kBroken, 7, 60, 2, 7, 0},
      {kBroken, 100, 10, 12, 2, 24},  {kInTheHand, 400, 400, 22, 22, 968}, {kInTheHand, 20, 10, 2, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " cells of " << 1 / c.cellFactor);
    const TShardGrid grid = ShardGridFor(c.w, c.h, c.cellFactor);
    EXPECT_EQ(grid.columns, c.columns);
    EXPECT_EQ(grid.rows, c.rows);
    EXPECT_EQ(grid.records, c.records);
  }
}

// Mends: shard records sized for the grid before it was raised were overrun; a picture
// without a page texture breaks into nothing but is still recycled.
TEST_F(ActionTest, ABreakReservesForItsGridAndATooSmallPictureEndsAtOnceWithoutItsHook) {
  const char* hook = "<SCRIPT>function Recycled() SetValue('log', myId, 'yes') end</SCRIPT>";
  auto& quest = LoadInto(std::string("<ENTITY id=\"log\" defModel=\"box\"/>") + "<ENTITY id=\"a\" defModel=\"wide\">" +
                         hook + "</ENTITY>" + "<ENTITY id=\"b\" defModel=\"wide\">" + hook + "</ENTITY>" +
                         "<ENTITY id=\"c\" defModel=\"wide\">" + hook + "</ENTITY>" + "<ENTITY id=\"d\">" + hook +
                         "</ENTITY>" +  // no picture at all
                         "<ENTITY id=\"e\" defModel=\"wide\">" + hook + "</ENTITY>");
  struct Case {
    const char* id;
    int w, h;
    int columns, rows, reserved;
    bool finishedAtOnce;
  } cases[] = {{"a", 100, 60, 12, 7, 168, false},
               {"b", 400, 400, 22, 22, 968, false},
               {"c", 7, 60, 0, 0, 0, true},
               {"d", 100, 60, 0, 0, 0, false},     // untextured: no shards, nothing to divide the page by
               {"e", 100, 10, 12, 2, 48, false}};  // a 12 × 2 grid: 48 triangles, not 24
  for (const Case& c : cases) {
    Entity(c.id)->GetModel()->width = c.w;
    Entity(c.id)->GetModel()->height = c.h;
    quest.AnimDeleteObj(c.id, "break");
    std::vector<CRecycleMover2*> movers = EffectsOf<CRecycleMover2>();
    ASSERT_FALSE(movers.empty());
    CRecycleMover2* mover = movers.back();
    EXPECT_EQ(mover->GetGridX(), c.columns) << c.id;
    EXPECT_EQ(mover->GetGridY(), c.rows) << c.id;
    EXPECT_EQ(mover->GetReserved(), c.reserved) << c.id;
    EXPECT_EQ(mover->IsFinished(), c.finishedAtOnce) << c.id;
  }
  // Through the quest's own updates, where a mover finished at once still gets one.
  for (int frame = 0; frame < 100 && !quest.Effects().Empty(); ++frame) Frame(0.05f);
  EXPECT_TRUE(quest.Effects().Empty());
  for (const char* id : {"a", "b", "d", "e"}) EXPECT_EQ(Entity("log")->GetValue(id), "yes") << id;
  EXPECT_EQ(Entity("log")->GetValue("c"), "");
}

TEST_F(ActionTest, TwoStarsInFlightAimAtConsecutiveSlotsAndCountOnce) {
  Assets().Write("assets/effects/star_fly2.xml", R"(<ANIMATOR>
  <MODEL type="vector" id="star"/>
  <ANIMATION name="move" active_func="moving">
    <FUNC type="2d" name="moving" handle="star"><POINT t="0" x="0" y="0"/><POINT t="0.1" x="0" y="0"/><POINT t="0.2" x="0" y="0"/><POINT t="0.3" x="0" y="0"/></FUNC>
  </ANIMATION>
</ANIMATOR>)");
  auto& build = LoadInto<FakeBuildHost>("");
  auto* first = new CStarMover2(&build);
  build.AddEffect(first);
  first->Start();
  auto* second = new CStarMover2(&build);
  build.AddEffect(second);
  second->Start();
  EXPECT_EQ(CStarMover2::StarFlightCount(), 2);
  auto slotKey = [](CStarMover2* star) {
    auto* path = CastByTag<CAnimFunction2D>(star->GetAnimator().GetAnimation("move")->GetFunction("moving"));
    return path->spline.Keys()[3].val;
  };
  EXPECT_EQ(slotKey(first), TVec2(16, 16));
  EXPECT_EQ(slotKey(second), TVec2(116, 16));
  for (int i = 0; i < 40 && !build.Effects().Empty(); ++i) Frame(0.05f);
  EXPECT_EQ(build.starsArrived, 2);
  EXPECT_EQ(CStarMover2::StarFlightCount(), 0);
}

TEST_F(ActionTest, AStarInFlightWhileItsBuildIsTornDownCountsNothing) {
  Assets().Write("assets/effects/star_fly2.xml", "<ANIMATOR/>");
  static int arrived = 0;
  struct Build : FakeBuildHost {
    using FakeBuildHost::FakeBuildHost;
    void OnStarArrived() override { ++arrived; }
  };
  auto& build = LoadInto<Build>("");
  build.AddEffect(new CStarMover2(&build));
  quest_.reset();
  EXPECT_EQ(arrived, 0);
  EXPECT_EQ(CStarMover2::StarFlightCount(), 0);
}

TEST(HeartMover, HeartsByTheGuestsMood) {
  struct Case {
    float fraction;
    int hearts;
  } cases[] = {{0.1f, 0}, {0.4f, 5}, {0.7f, 10}, {0.71f, 15}};
  for (const Case& c : cases) EXPECT_EQ(HeartCountFor(c.fraction), c.hearts) << c.fraction;
}

TEST_F(ActionTest, HeartsOutliveTheOrderTheyFollowAndEndWithTheirEmission) {
  Assets().Write("assets/effects/hearts.xml", R"(<ANIMATOR><ANIMATION name="start"/></ANIMATOR>)");
  auto target = std::make_unique<CVectorHandle>("progress.pos");
  CHeartMover hearts(nullptr, "effects/hearts.xml", 0.5f, target.get());
  EXPECT_EQ(hearts.GetHeartCount(), 10);
  target.reset();  // the order leaves within the first second
  hearts.Update(0.1f);
  EXPECT_TRUE(hearts.IsFinished());  // nothing emitting, no particle left
}

TEST_F(ActionTest, AViewOpenerDeletedBeforeItRanLeavesNothingPending) {
  auto& quest = LoadInto("");
  {
    CViewOpener opener(&quest, &Room());
    EXPECT_TRUE(CViewOpener::IsPending());
  }
  EXPECT_FALSE(CViewOpener::IsPending());
}
