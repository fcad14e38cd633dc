// The magnifier on Joe's day: the lens geometry, the picture "magn" of the table with
// only what the waiting order needs and the coins, the lens drawn over the day (left as
// "snapshots/magnifier_joe.png" in the build folder), a new picture for a new order and
// after a device reset, its 20 s life with 16 blinks, and the day's CloseHelpers.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "anim/models/sprite_anim_model.h"
#include "engine/assets/asset_manager.h"
#include "engine/assets/image_file.h"
#include "game/level/effects/compass.h"
#include "game/level/effects/magnifier_effect.h"
#include "game/level/effects/pick_effect.h"
#include "game/level/effects/spectacles_effect.h"
#include "game/level/place.h"
#include "platform/render/gpu_texture.h"
#include "tests/level/waiting_order_fixture.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr uint32_t kTomatoRed = 0xFFE4572E;

uint32_t At(const std::vector<uint32_t>& pixels, TVec2 point) {
  return pixels[size_t(point.y) * kWidth + size_t(point.x)];
}
bool Near(uint32_t argb, uint32_t expected, int tolerance = 12) {
  for (int shift : {0, 8, 16, 24})
    if (std::abs(int((argb >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance) return false;
  return true;
}

TEST(LensGeometry, TwelveTrianglesOfTwoRimPointsAndTheCentre) {
  const CMagnifierEffect::TLens lens = BuildLensTemplate(80.0f);
  ASSERT_EQ(lens.size(), 36u);
  for (int k = 0; k < 12; ++k) {
    for (int corner = 0; corner < 2; ++corner) {
      const float a = -float(k + corner) * 0.5235988f;
      const TVertex& rim = lens[k * 3 + corner];
      EXPECT_NEAR(rim.x, 80.0f * std::sin(a), 1e-3f) << k;
      EXPECT_NEAR(rim.y, 80.0f * std::cos(a), 1e-3f) << k;
      EXPECT_NEAR(rim.u, std::sin(a), 1e-5f) << k;
      EXPECT_NEAR(rim.v, std::cos(a), 1e-5f) << k;
    }
    const TVertex& centre = lens[k * 3 + 2];
    EXPECT_EQ(centre.x, 0.0f);
    EXPECT_EQ(centre.y, 0.0f);
    EXPECT_EQ(centre.u, 0.0f);
    EXPECT_EQ(centre.v, 0.0f);
  }
  for (const TVertex& vertex : lens) EXPECT_EQ(vertex.colour, 0xFFFFFFFFu);
  // The first triangle starts straight below the centre and turns towards the right.
  EXPECT_NEAR(lens[0].y, 80.0f, 1e-3f);
  EXPECT_NEAR(lens[1].x, -40.0f, 1e-3f);
}

TEST(LensGeometry, ARadiusOf80SamplingARadiusOf40ShowsTwiceTheSize) {
  const TVec2 cursor(300.0f, 500.0f);
  const CMagnifierEffect::TLens lens = PlaceLens(BuildLensTemplate(80.0f), 40.0f, cursor, 1024.0f, 768.0f);
  for (const TVertex& vertex : lens) {
    const TVec2 drawn(vertex.x - cursor.x, vertex.y - cursor.y);
    const TVec2 sampled(vertex.u * 1024.0f - cursor.x, vertex.v * 768.0f - cursor.y);
    EXPECT_NEAR(drawn.x, 2.0f * sampled.x, 1e-2f);
    EXPECT_NEAR(drawn.y, 2.0f * sampled.y, 1e-2f);
    EXPECT_EQ(vertex.colour, 0xFFFFFFFFu);
  }
  EXPECT_NEAR(lens[0].y, 580.0f, 1e-3f);
  EXPECT_NEAR(lens[0].v, 540.0f / 768.0f, 1e-6f);
  EXPECT_NEAR(lens[2].u, 300.0f / 1024.0f, 1e-6f);  // the centre samples the cursor
}

class Magnifier : public level_test::WaitingOrderDay {
 protected:
  CMagnifierEffect* AddMagnifier() {
    auto* magnifier = new CMagnifierEffect(game_.get());
    game_->AddEffect(magnifier);
    return magnifier;
  }
  // The middle of the picture of a place's ingredient.
  TVec2 Middle(const std::string& place) {
    CIngridient* ingredient = game_->FindPlace(place)->GetIngredient();
    EXPECT_NE(ingredient, nullptr) << place;
    return ingredient ? PickStartPoint(ingredient->x, ingredient->y, ingredient->GetSource()) : TVec2();
  }
  std::vector<uint32_t> ReadLens(const CMagnifierEffect& magnifier) {
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    TTexture* lens = magnifier.GetLensTexture();
    EXPECT_NE(lens, nullptr);
    if (lens) {
      EXPECT_TRUE(GpuReadTexture(lens->GetDeviceTexture(), 0, 0, kWidth, kHeight, pixels.data()));
    }
    return pixels;
  }
  std::vector<uint32_t> DrawDay() {
    return DrawInto(kWidth, kHeight, [&] {
      game_->Draw();
      game_->DrawOver();
    });
  }
  void ExpectLensHoldsOnlyTheNeeded(const std::vector<uint32_t>& lens) {
    const std::vector<uint32_t> table = DrawDay();
    for (const char* shown : {"tomato", "cheese", "bread", "coin_left", "coin_right"})
      EXPECT_TRUE(Near(At(lens, Middle(shown)), At(table, Middle(shown))))
          << shown << std::hex << At(lens, Middle(shown));
    for (const char* hidden : {"lettuce", "egg", "sausage", "dish"})
      EXPECT_FALSE(Near(At(lens, Middle(hidden)), At(table, Middle(hidden)))) << hidden;
  }
};

TEST_F(Magnifier, ItsPictureHoldsTheTableTheNeededIngredientsAndTheCoinsOnly) {
  CMagnifierEffect* magnifier = AddMagnifier();
  EXPECT_EQ(magnifier->GetTargets().size(), 5u);  // bread, cheese, tomato, two coins
  ASSERT_NE(magnifier->GetLensTexture(), nullptr);
  EXPECT_EQ(magnifier->GetLensTexture()->GetWidth(), 1024);
  EXPECT_EQ(magnifier->GetLensTexture()->GetHeight(), 768);
  EXPECT_EQ(magnifier->GetLensTexture()->GetName(), "magn");
  ExpectLensHoldsOnlyTheNeeded(ReadLens(*magnifier));
}

TEST_F(Magnifier, TheLensOverTheDayShowsTheTableTwiceAsLargeAroundTheCursor) {
  const TVec2 tomato = Middle("tomato");
  const TVec2 beside(tomato.x + 30.0f, tomato.y);  // past the tomato's edge
  ASSERT_FALSE(Near(At(DrawDay(), beside), kTomatoRed));
  CMagnifierEffect* magnifier = AddMagnifier();
  // The cursor 30 pixels left of the tomato: 60 pixels right of it the lens shows it.
  game_->OnMouseMove(TPoint{int32_t(tomato.x) - 30, int32_t(tomato.y)});
  game_->Update(0.02f);
  const std::vector<uint32_t> pixels = DrawDay();
  EXPECT_TRUE(Near(At(pixels, beside), kTomatoRed)) << std::hex << At(pixels, beside);
  EXPECT_EQ(magnifier->GetAnimator().GetHandleVector("pos.h"), TVec2(tomato.x - 30.0f, tomato.y));

  // Over the sausage, which the order does not need, the lens shows the bare table.
  const TVec2 sausage = Middle("sausage");
  game_->OnMouseMove(TPoint{int32_t(sausage.x), int32_t(sausage.y)});
  game_->Update(0.02f);
  const std::vector<uint32_t> overSausage = DrawDay();
  EXPECT_TRUE(Near(At(overSausage, sausage), At(ReadLens(*magnifier), sausage)));

  const auto folder = testing_support::BuildDir() / "snapshots";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(WritePngFile((folder / "magnifier_joe.png").string(),
                           anim_test::OverBackground(pixels, kWidth, kHeight, 0xFF000000)));
}

// Over the cards too the lens is centred on the cursor (the cook panel is drawn over
// what reaches past its edge).
TEST_F(Magnifier, OverTheCardsTheLensIsCentredOnTheCursor) {
  CMagnifierEffect* magnifier = AddMagnifier();
  game_->OnMouseMove(TPoint{790, 300});
  for (int step = 0; step < 25; ++step) game_->Update(0.02f);  // the frame has popped in
  EXPECT_EQ(magnifier->GetAnimator().GetHandleVector("pos.h"), TVec2(790.0f, 300.0f));
  EXPECT_NEAR(magnifier->GetLens()[2].x, 790.0f, 1e-3f);  // a triangle's centre vertex
  EXPECT_NEAR(magnifier->GetLens()[2].u, 790.0f / 1024.0f, 1e-6f);
}

TEST_F(Magnifier, ANewWaitingOrderOrADeviceResetDrawsThePictureAgain) {
  CMagnifierEffect* magnifier = AddMagnifier();
  ASSERT_EQ(magnifier->GetTargets().size(), 5u);
  ReleaseAllAssets();  // what a device reset does to the render textures
  RestoreAssets();
  EXPECT_EQ(magnifier->GetLensTexture(), nullptr);
  magnifier->Update(0.02f);
  ASSERT_NE(magnifier->GetLensTexture(), nullptr);
  ExpectLensHoldsOnlyTheNeeded(ReadLens(*magnifier));

  for (const auto& cell : Orders().GetCells())
    if (cell->order) ForceState(*cell->order, TOrderState::kClosed);
  magnifier->Update(0.02f);
  EXPECT_EQ(magnifier->GetTargets().size(), 2u);  // only the coins
  EXPECT_FALSE(Near(At(ReadLens(*magnifier), Middle("tomato")), kTomatoRed));
}

TEST_F(Magnifier, LivesTwentySecondsBlinksSixteenTimesAndLeavesTheDaysList) {
  CMagnifierEffect* magnifier = AddMagnifier();
  EXPECT_EQ(magnifier->GetAnimator().GetHandleFloat("bonus_snd.state"), 1.0f);
  float t = 0.0f;
  int blinks = 0;
  while (game_->GetEffects().Contains(magnifier) && t < 40.0f) {
    blinks = magnifier->GetBlinkCount();
    game_->Update(0.02f);
    t += 0.02f;
  }
  EXPECT_FALSE(game_->GetEffects().Contains(magnifier));
  EXPECT_NEAR(t, 28.0f, 0.1f);  // 20 s, then 16 half-second blinks
  EXPECT_EQ(blinks, 16);
}

TEST_F(Magnifier, CloseHelpersEndsCompassAndMagnifierAtTheNextUpdateAndLeavesTheSpectacles) {
  auto* compass = new CCompas(game_.get());
  game_->AddEffect(compass);
  CMagnifierEffect* magnifier = AddMagnifier();
  auto* spectacles = new CSpectaclesBlurEffect(game_.get());
  game_->AddEffect(spectacles);
  game_->Update(0.02f);
  game_->CloseHelpers();
  EXPECT_TRUE(compass->IsFinished());
  EXPECT_TRUE(magnifier->IsFinished());
  EXPECT_FALSE(spectacles->IsFinished());
  game_->Update(0.02f);
  EXPECT_FALSE(game_->GetEffects().Contains(compass));
  EXPECT_FALSE(game_->GetEffects().Contains(magnifier));
  EXPECT_EQ(CCompas::GetCurrent(), nullptr);
  EXPECT_TRUE(game_->GetEffects().Contains(spectacles));
}

}  // namespace
