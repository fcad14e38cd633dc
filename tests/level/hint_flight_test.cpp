// The hint button's marker and the item flash on Joe's content: when the marker selects
// its order, that it always ends at 3 s, and an order that leaves before it lands.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "anim/core/anim_function.h"
#include "anim/core/animation.h"
#include "anim/core/spline.h"
#include "game/level/effects/hint_flight.h"
#include "tests/level/waiting_order_fixture.h"

namespace {

using level_test::WaitingOrderDay;

class HintFlight : public WaitingOrderDay {
 protected:
  // Steps the effect alone until the time; answers the first time the order was seen
  // selected, or -1.
  float RunHint(CEffectHint& hint, float seconds) {
    float selectedAt = -1.0f;
    for (float t = 0.02f; t <= seconds + 1e-4f && !hint.IsFinished(); t += 0.02f) {
      hint.Update(0.02f);
      if (selectedAt < 0 && order_ && order_->selected) selectedAt = t;
    }
    return selectedAt;
  }
};

// Mends: the marker aimed by the card's whole back size and landed off the card.
TEST_F(HintFlight, TheMarkerAimsAtTheCardsMiddleSelectsItOnArrivalAndEndsAtThree) {
  CEffectHint hint(game_.get(), order_, 100, 700);
  auto* path = CastByTag<CAnimFunction2D>(hint.GetAnimator().GetAnimation("go")->GetFunction("hint"));
  ASSERT_NE(path, nullptr);
  const auto keys = path->spline.Keys();
  ASSERT_GE(keys.size(), 3u);
  EXPECT_EQ(keys[0].val.x, 100.0f);
  const TVec2 back = order_->GetBackSize();
  const TVec2 aim = order_->GetAnimator().GetHandleVector("pos.h") +
                    order_->GetAnimator().GetHandleVector("pos.shift") + TVec2(back.x / 2, back.y / 2);
  EXPECT_EQ(keys[1].val.x, aim.x);
  EXPECT_EQ(keys[1].val.y, aim.y);
  EXPECT_EQ(hint.GetArrivalTime(), keys[1].t);  // Joe's marker lands at 1 s

  hint.Start();
  const float selectedAt = RunHint(hint, 3.1f);
  EXPECT_NEAR(selectedAt, 1.0f, 0.03f);
  EXPECT_TRUE(hint.IsFinished());
}

TEST_F(HintFlight, ItEndsAtThreeSecondsArrivedOrNot) {
  CEffectHint hint(game_.get(), order_, 100, 700);
  hint.Start();
  RunHint(hint, 2.96f);
  EXPECT_FALSE(hint.IsFinished());
  RunHint(hint, 0.1f);
  EXPECT_TRUE(hint.IsFinished());
}

TEST_F(HintFlight, AnOrderThatLeavesBeforeTheMarkerLandsEndsItQuietly) {
  CEffectHint hint(game_.get(), order_, 100, 700);
  hint.Start();
  RunHint(hint, 0.5f);
  ForceState(*order_, TOrderState::kFinished);
  Run(0.1f);  // its cell deletes it
  ASSERT_EQ(Card(0) == order_ && order_ != nullptr, false);
  order_ = nullptr;
  RunHint(hint, 3.0f);
  EXPECT_TRUE(hint.IsFinished());
}

// A marker file whose key 1 lies at time 0: the marker takes 1 s to arrive all the same.
TEST_F(HintFlight, AMarkerWhoseKeyOneIsAtTimeZeroSelectsAfterOneSecondAndEndsAtThree) {
  // The asset folder as before, but with a hint.xml of our own.
  namespace fs = std::filesystem;
  const fs::path source = testing_support::SourceDir() / "assets", assets = Assets().Root() / "assets";
  fs::remove(assets);
  fs::create_directories(assets / "effects");
  for (const auto& entry : fs::directory_iterator(source))
    if (entry.path().filename() != "effects") fs::create_symlink(entry.path(), assets / entry.path().filename());
  for (const auto& entry : fs::directory_iterator(source / "effects"))
    if (entry.path().filename() != "hint.xml") fs::create_symlink(entry.path(), assets / "effects" / entry.path().filename());
  std::stringstream text;
  text << std::ifstream(source / "effects" / "hint.xml").rdbuf();
  std::string file = text.str();
  const std::string keyOne = R"(<POINT t="1" x="0" y="0"/>)";
  ASSERT_NE(file.find(keyOne), std::string::npos);
  file.replace(file.find(keyOne), keyOne.size(), R"(<POINT t="0" x="0" y="0"/>)");
  Assets().Write("assets/effects/hint.xml", file);

  CEffectHint hint(game_.get(), order_, 100, 700);
  auto* path = CastByTag<CAnimFunction2D>(hint.GetAnimator().GetAnimation("go")->GetFunction("hint"));
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->spline.Keys().at(1).t, 0.0f);  // our file
  EXPECT_EQ(hint.GetArrivalTime(), 1.0f);
  hint.Start();
  EXPECT_NEAR(RunHint(hint, 2.96f), 1.0f, 0.03f);
  EXPECT_FALSE(hint.IsFinished());
  RunHint(hint, 0.1f);
  EXPECT_TRUE(hint.IsFinished());
}

TEST_F(HintFlight, AnItemFlashEndsOncePastFourSeconds) {
  Item* item = order_->GetItems().front().get();
  COrderSelectFalshEffect flash(item);
  flash.Start();
  for (int i = 0; i < 200; ++i) flash.Update(0.02f);  // 4.0 s
  EXPECT_FALSE(flash.IsFinished());
  flash.Update(0.02f);
  EXPECT_TRUE(flash.IsFinished());
}

}  // namespace
