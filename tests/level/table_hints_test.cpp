// The cooking day's hints over its table on Joe's level: an ingredient's name bubble
// kept inside the table and hidden early when the ingredient no longer wants it, and the
// lit marker over an ingredient; talk bubbles read from their file.

#include <gtest/gtest.h>

#include "anim/core/anim_function.h"
#include "anim/core/animation.h"
#include "anim/core/spline.h"
#include "anim/models/text_model.h"
#include "game/level/hint_effect.h"
#include "game/level/ingr_hint.h"
#include "game/level/place.h"
#include "game/world/effects/entity_hint.h"
#include "game/world/effects/talk.h"
#include "tests/level/cook_day_fixture.h"

namespace {

using level_test::CookDay;

TEST(IngredientBubble, StaysInsideTheTableNotTheScreen) {
  struct Case {
    TPoint at;
    int w, h;
    TPoint expected;
  } cases[] = {
      {{5, 5}, 102, 40, {71, 40}},
      {{1000, 1000}, 102, 40, {719, 730}},
      {{400, 300}, 102, 40, {400, 300}},
  };
  for (const Case& c : cases) {
    const TPoint got = ClampIngredientBubble(c.at, c.w, c.h);
    EXPECT_EQ(got.x, c.expected.x) << c.at.x;
    EXPECT_EQ(got.y, c.expected.y) << c.at.y;
  }
}

class TableHints : public CookDay {
 protected:
  void SetUp() override {
    CookDay::SetUp();
    if (IsSkipped()) return;
    game_->StartLevel(0, 0, 100, 10);
    tomato_ = game_->FindPlace("tomato")->GetIngredient();
    ASSERT_NE(tomato_, nullptr);
    Run(2.1f);  // faded in
  }
  CIngridient* tomato_ = nullptr;
};

TEST_F(TableHints, TheNameBubbleShowsOnceAndHidesEarlyWhenTheIngredientLetsGo) {
  game_->OnMouseMove(TPoint(5, 5));
  game_->ShowIngredientHint(tomato_);
  game_->ShowIngredientHint(tomato_);  // once per ingredient
  const auto live = game_->GetEffects().Live();
  ASSERT_EQ(live.size(), 1u);
  auto* bubble = CastByTag<CIngrHint>(live[0]);
  ASSERT_NE(bubble, nullptr);
  CText* text = game_->SetHintText("tomato", "hint");
  EXPECT_EQ(text->GetText(), "Tomato");
  // The bubble opens to the words as rendered, each side raised to even.
  const TPoint size = bubble->GetSize();
  EXPECT_GT(size.x, 0);
  EXPECT_GT(size.y, 0);
  EXPECT_EQ(size.x, EvenUp(text->Style().measuredWidth));
  EXPECT_EQ(size.y, EvenUp(text->Style().measuredHeight));
  auto* sizes = CastByTag<CAnimFunction2D>(bubble->GetAnimator().GetAnimation("activate")->GetFunction("sizes"));
  ASSERT_NE(sizes, nullptr);
  ASSERT_GT(sizes->spline.Keys().size(), 2u);
  EXPECT_EQ(sizes->spline.Keys()[1].val, TVec2(0.0f, float(size.y)));
  EXPECT_EQ(sizes->spline.Keys()[2].val, TVec2(float(size.x), float(size.y)));
  EXPECT_EQ(bubble->GetPoint().x, 20 + size.x / 2);  // pulled in from (5, -15)
  EXPECT_EQ(bubble->GetPoint().y, 20 + size.y / 2);
  Run(0.5f);
  EXPECT_EQ(bubble->GetAnimator().GetCurrentAnimationName(), "activate");

  tomato_->hintShown = false;  // the mouse left it
  game_->Update(0.02f);
  EXPECT_EQ(bubble->GetAnimator().GetCurrentAnimationName(), "fast_hide");
  Run(0.5f);
  EXPECT_TRUE(game_->GetEffects().Empty());
  // The text model stays with the screen for the next bubble.
  EXPECT_EQ(game_->SetHintText("tomato", "hint"), text);
  EXPECT_EQ(text->GetText(), "Tomato");
}

TEST_F(TableHints, TheMarkerShowsTheLitHalfAndEndsWithItsSparks) {
  auto* marker = new CHintEffect(game_.get(), "effects/ingr_hint.xml", tomato_);
  game_->AddEffect(marker);
  const TVec2 pos = marker->GetAnimator().GetHandleVector("pos.h");
  const TRect& source = tomato_->GetSource();
  EXPECT_EQ(pos.x, float(tomato_->x + (source.right - source.left) / 4));
  EXPECT_EQ(pos.y, float(tomato_->y + (source.bottom - source.top) / 2));
  Run(1.0f);
  EXPECT_EQ(game_->GetEffects().Size(), 1u);
  Run(2.0f);
  EXPECT_TRUE(game_->GetEffects().Empty());
}

// Any owner with a texture pool can hold a talk bubble.
struct PoolOwner {
  TTexturePool* GetTexturePool() const { return nullptr; }
};

TEST(TalkBubble, KeepsTheLastAnimatorAtTheTopOfItsFileAndEndsWithItsAnimation) {
  anim_test::AssetFolder assets;
  assets.Write("assets/effects/two_talks.xml",
               "<ANIMATOR><MODEL type=\"float\" id=\"first\" value=\"1\"/></ANIMATOR>"
               "<ANIMATOR><MODEL type=\"float\" id=\"second\" value=\"2\"/>"
               "<ANIMATION name=\"activate\" active_func=\"c\"><FUNC type=\"1d\" name=\"c\" handle=\"second\">"
               "<POINT t=\"0\" val=\"0\"/><POINT t=\"0.5\" val=\"1\"/></FUNC></ANIMATION></ANIMATOR>"
               "<TALKS><ANIMATOR><MODEL type=\"float\" id=\"nested\" value=\"3\"/></ANIMATOR></TALKS>");
  PoolOwner owner;
  CTalk<PoolOwner> talk(&owner, "effects/two_talks.xml");
  EXPECT_EQ(talk.GetAnimator().GetHandle("first"), nullptr);
  EXPECT_EQ(talk.GetAnimator().GetHandle("nested"), nullptr);
  ASSERT_NE(talk.GetAnimator().GetHandle("second"), nullptr);
  talk.Start();
  talk.Update(0.3f);
  EXPECT_FALSE(talk.IsFinished());
  talk.Update(0.3f);
  talk.Update(0.0f);
  EXPECT_TRUE(talk.IsFinished());
}

}  // namespace
