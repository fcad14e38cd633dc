// The aquarium's fish and crab: the speed profile, new targets across the tank, the
// fish's bite and its eating at the head point, targets that give no direction, and
// the crab that snaps only away from the ends of its walk and walks home after a cut.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/strings/flag_text.h"
#include "platform/runtime/random.h"
#include "tests/world/aquarium_fixture.h"

using world_test::AquariumTest;

TEST(AquariumSpeed, SpeedsUpToTheTopAndBrakesWithTheRootOfWhatIsLeft) {
  struct Case {
    double speed, brakeSpeed, d, b, dt;
    double expectedSpeed, expectedBrake;
  } cases[] = {
      {0, 0, 100, 50, 1, 30, 0},                     // accelerating
      {100, 0, 100, 50, 1, 100, 0},                  // at the top
      {80, 0, 25, 50, 1, std::sqrt(0.5) * 80, 80},   // braking starts
      {40, 80, 12.5, 50, 1, 0.5 * 80, 80},           // braking goes on from the first speed
      {30, 0, 0, 0, 1, 0, 30},                       // no brake distance, no distance: stops
      {30, 0, 0, 10, 1, 0, 30},                      // on the target: stops
  };
  for (const Case& c : cases) {
    TAquariumSpeed speed;
    speed.speed = c.speed;
    speed.brakeSpeed = c.brakeSpeed;
    speed.Step(c.d, c.b, c.dt);
    EXPECT_NEAR(speed.speed, c.expectedSpeed, 1e-9) << c.d << " " << c.b;
    EXPECT_EQ(speed.brakeSpeed, c.expectedBrake);
    EXPECT_FALSE(std::isnan(speed.speed));
  }
}

TEST_F(AquariumTest, AFishsNewTargetLiesInTheOtherHalfWithinItsReach) {
  CAquarium& aqua = LoadAqua(R"(<FISH id="fish1" defModel="fishpic"/>)");
  auto* fish = static_cast<CFish*>(Entity("fish1"));
  ASSERT_EQ(fish->Width(), 24);
  for (unsigned seed : {1u, 7u, 99u, 12345u}) {
    SeedRand(seed);
    for (float x : {150.0f, 399.0f, 400.0f, 650.0f}) {
      fish->PlaceAt(x, 300.0f);
      fish->NewTarget();
      if (x >= 400.0f) {
        EXPECT_GE(fish->TargetX(), 100 + 12);
        EXPECT_LE(fish->TargetX(), 400);
      } else {
        EXPECT_GE(fish->TargetX(), 400);
        EXPECT_LE(fish->TargetX(), 700 - 12);
      }
      EXPECT_GE(fish->TargetY(), 190 + 6);   // below the agro line
      EXPECT_LE(fish->TargetY(), 500 - 6);   // above the floor
    }
  }
  (void)aqua;
}

TEST_F(AquariumTest, AFishBitesTheThreadInsideItsMouthEdgesIncluded) {
  CAquarium& aqua = LoadAqua(R"(<FISH id="fish1" defModel="fishpic"/>)");
  auto* fish = static_cast<CFish*>(Entity("fish1"));
  Hang(aqua, 400);
  // A fish at (400, 150), above the magnet: its mouth spans 388..403 facing left and
  // 397..412 facing right (w = 24).
  struct Case {
    int32_t thread;
    float dx;
    bool bites;
  } cases[] = {{387, -1, false}, {388, -1, true}, {403, -1, true}, {404, -1, false},
               {396, 1, false},  {397, 1, true},  {412, 1, true},  {413, 1, false}};
  for (const Case& c : cases) {
    aqua.SetFlag("sharked", "false");
    aqua.OnMouseMove(TPoint(c.thread, 150));
    aqua.DropMagnet();
    fish->PlaceAt(400.0f, 150.0f);
    fish->TryBite(c.dx);
    EXPECT_EQ(FlagFromText(aqua.GetFlag("sharked"), false), c.bites) << c.thread << " " << c.dx;
    EXPECT_EQ(aqua.IsActive(), !c.bites);
  }
}

TEST_F(AquariumTest, AFishEatsAtItsHeadPointAThirdOfItsWidthAhead) {
  CAquarium& aqua = LoadAqua(R"(<FISH id="fish1" defModel="fishpic"/>)");
  auto* fish = static_cast<CFish*>(Entity("fish1"));
  fish->SetActive(true);
  // Swimming left from (400, 300), the head is at (392, 300); the mouth box is
  // 386..394 × 294..306, right and bottom edges excluded.
  struct Case {
    float x, y;
    bool eaten;
  } cases[] = {{386, 294, true}, {393.5f, 305.5f, true}, {394, 300, false}, {385, 300, false}, {390, 306, false}};
  for (const Case& c : cases) {
    TFoodPortion portion;
    portion.x = c.x;
    portion.y = c.y;
    fish->PlaceAt(400.0f, 300.0f);
    fish->SetFood(&portion);
    fish->SetSwimState(CFish::kGoForFood);
    fish->Update(0.0f);
    EXPECT_EQ(fish->HeadX(), 392.0f);
    EXPECT_EQ(portion.eaten, c.eaten) << c.x << "," << c.y;
    EXPECT_EQ(fish->GetFood() == nullptr, c.eaten);
    EXPECT_EQ(fish->GetSwimState(), c.eaten ? CFish::kWander : CFish::kGoForFood);
    fish->SetFood(nullptr);
  }
  (void)aqua;
}

// A head between pixels keeps its fraction: the mouth box moves with it.
TEST_F(AquariumTest, TheMouthBoxFollowsAHeadBetweenPixels) {
  LoadAqua(R"(<FISH id="fish1" defModel="fishpic"/>)");
  auto* fish = static_cast<CFish*>(Entity("fish1"));
  fish->SetActive(true);
  // From (400.6, 300.4) the head is at (392.6, 300.4): the box is 386.6..394.6 × 294.4..306.4.
  struct Case {
    float x, y;
    bool eaten;
  } cases[] = {{386.3f, 300, false}, {394.3f, 300, true}, {390, 294.2f, false}, {390, 306.2f, true}};
  for (const Case& c : cases) {
    TFoodPortion portion;
    portion.x = c.x;
    portion.y = c.y;
    fish->PlaceAt(400.6f, 300.4f);
    fish->SetFood(&portion);
    fish->SetSwimState(CFish::kGoForFood);
    fish->Update(0.0f);
    EXPECT_EQ(portion.eaten, c.eaten) << c.x << "," << c.y;
    fish->SetFood(nullptr);
  }
}

// Mends: a target on the fish's head point gave it a NaN move.
TEST_F(AquariumTest, TargetsThatGiveNoDirectionLeaveTheFishWhereItIs) {
  CAquarium& aqua = LoadAqua(R"(<FISH id="fish1" defModel="fishpic"/>)");
  auto* fish = static_cast<CFish*>(Entity("fish1"));
  fish->SetActive(true);
  fish->SetSwimState(CFish::kGoForFood);  // keeps its target while it has none
  for (TPoint target : {TPoint(0, 0), TPoint(392, 300)}) {  // the origin; the head point
    fish->PlaceAt(400.0f, 300.0f);
    fish->SetTarget(static_cast<float>(target.x), static_cast<float>(target.y));
    fish->SetSwimState(CFish::kWander);
    fish->Update(0.1f);
    EXPECT_EQ(fish->X(), 400.0f);
    EXPECT_EQ(fish->Y(), 300.0f);
    EXPECT_FALSE(std::isnan(fish->Speed().speed));
  }
  (void)aqua;
}

TEST_F(AquariumTest, TheCrabSnapsOnlyAwayFromTheEndsOfItsWalkAndWalksHomeAfterACut) {
  CAquarium& aqua = LoadAqua(R"(<CRAB id="crab" defModel="crabpic"/>)");
  auto* crab = static_cast<CCrab*>(Entity("crab"));
  EXPECT_EQ(crab->HomeX(), 408.0f);
  EXPECT_EQ(crab->CurveY(520.0f), 460.0f);
  EXPECT_EQ(crab->CurveY(200.0f), 480.0f);
  Hang(aqua, 600);
  aqua.OnMouseDown(TPoint(600, 150));
  for (int i = 0; i < 100 && aqua.MagnetY() < 470.0f; ++i) Frame(0.05f);
  ASSERT_GE(aqua.MagnetY(), 470.0f);
  EXPECT_EQ(crab->GetWalkState(), CCrab::kResting);  // out of reach at home

  crab->PlaceAt(600.0f);
  ASSERT_TRUE(crab->MagnetInReach());
  for (float end : {CCrab::kWalkLeft, CCrab::kWalkRight}) {
    crab->SetTarget(end);
    crab->Retarget();
    EXPECT_EQ(crab->GetWalkState(), CCrab::kResting) << end;
  }
  crab->SetTarget(300.0f);
  crab->Retarget();
  EXPECT_EQ(crab->GetWalkState(), CCrab::kSnapping);
  EXPECT_EQ(crab->TargetX(), CCrab::kWalkRight);  // the magnet's x, kept to the walk
  crab->Retarget();
  EXPECT_EQ(crab->GetWalkState(), CCrab::kSnapping);  // already snapping at the end

  aqua.CutThread();
  crab->Retarget();
  EXPECT_EQ(crab->GetWalkState(), CCrab::kWalkingHome);
  EXPECT_EQ(crab->TargetX(), 408.0f);
}
