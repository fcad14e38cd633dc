// Rotatable entities: the angle and pivot they start with, turning, the pivot placed by
// the moves, and hit tests that follow the turn without leaving the picture.

#include "game/world/rotable_entity.h"

#include <gtest/gtest.h>

#include "engine/xml/xml_node.h"
#include "tests/world/scene_fixture.h"

using world_test::SceneTest;

namespace {

// A rotatable of the given size at (200, 300), untextured (so hit over its whole rect).
std::string Bar(const std::string& id, int w, int h, const std::string& extra = "") {
  return "<ROTABLE id=\"" + id + "\" " + extra +
         R"(><MODEL master="room" tex_name="wide" textured="false" x="200" y="300" w=")" + std::to_string(w) +
         "\" h=\"" + std::to_string(h) + "\"/></ROTABLE>";
}

class Rotables : public SceneTest {
 protected:
  CRotableEntity* Rotable(const std::string& id) { return CastByTag<CRotableEntity>(quest_->FindEntity(id)); }
};

}  // namespace

TEST_F(Rotables, StartAtAngleZeroWithThePivotFromCentOrTheMiddle) {
  Load(Bar("a", 100, 20, R"(angle="90" cent_x="10")") + Bar("b", 41, 21));
  CRotableEntity* a = Rotable("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetKind(), "ROTABLE");
  EXPECT_EQ(a->GetAngle(), 0);
  EXPECT_EQ(a->GetValue("angle"), "0");
  EXPECT_EQ(a->GetPivot(), TVec2(10, 0));
  EXPECT_EQ(Rotable("b")->GetPivot(), TVec2(20, 10));
  EXPECT_EQ(a->GetPosition(), TPoint(200, 300));  // setting the pivot does not move it

  const struct {
    int32_t degrees, stored;
    const char* value;
  } turns[] = {{360, 0, "0"}, {-90, -90, "90"}, {450, 450, "450"}, {90, 90, "90"}};
  for (const auto& t : turns) {
    a->SetAngle(t.degrees);
    EXPECT_EQ(a->GetAngle(), t.stored) << t.degrees;
    EXPECT_EQ(a->GetValue("angle"), t.value) << t.degrees;
  }
}

TEST_F(Rotables, ReposPlacesThePivotWhereTheMiddleWasAndMovesPlaceThePivot) {
  Load(Bar("a", 40, 20, R"(repos="true")"));
  CRotableEntity* a = Rotable("a");
  a->SetCenter(0, 0);
  EXPECT_EQ(a->GetPosition(), TPoint(220, 310));
  a->MoveCentreTo(500.7f, 100.0f);
  EXPECT_EQ(a->GetPosition(), TPoint(500, 100));
  // A quarter turn about (400, 100) takes the pivot from 100 right of it to 100 above it.
  a->RotateAround(400, 100, 90);
  EXPECT_EQ(a->GetPosition(), TPoint(400, 0));
}

TEST_F(Rotables, TheHitAreaTurnsAboutThePivot) {
  Load(Bar("bar", 100, 20));
  CRotableEntity* bar = Rotable("bar");
  ASSERT_EQ(bar->GetPivot(), TVec2(50, 10));  // at (250, 310) on the screen
  EXPECT_TRUE(bar->HitTest(TPoint(290, 310)));
  EXPECT_FALSE(bar->HitTest(TPoint(250, 270)));
  bar->SetAngle(90);
  EXPECT_TRUE(bar->HitTest(TPoint(250, 270)));   // 40 above the pivot
  EXPECT_FALSE(bar->HitTest(TPoint(310, 310)));  // 60 right of it
  EXPECT_FALSE(bar->HitTest(TPoint(290, 310)));
  bar->SetHitScale(0.5f, 0.5f);
  EXPECT_FALSE(bar->HitTest(TPoint(250, 270)));
  EXPECT_TRUE(bar->HitTest(TPoint(250, 285)));
}

TEST_F(Rotables, TheAlphaTestTurnsWithThePictureAndStaysOnIt) {
  // "box": 8 × 8 at (100, 50), left half opaque; its atlas neighbour on the right is opaque.
  Load(R"(<ROTABLE id="box"/>)");
  CRotableEntity* box = Rotable("box");
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->HitTest(TPoint(101, 54)));
  EXPECT_FALSE(box->HitTest(TPoint(107, 54)));
  EXPECT_FALSE(box->HitTest(TPoint(108, 54)));  // the far edge reads the picture's last column
  box->SetAngle(180);
  EXPECT_FALSE(box->HitTest(TPoint(101, 54)));
  EXPECT_TRUE(box->HitTest(TPoint(107, 54)));
}

TEST_F(Rotables, APointThatHitsIsDrawnOpaqueAtEveryQuarterTurn) {
  Load(R"(<ROTABLE id="box"/>)");
  CRotableEntity* box = Rotable("box");
  ASSERT_NE(box, nullptr);
  // Two pixels in from the edges of the 8 × 8 box at (100, 50), clear of its middle.
  const TPoint samples[] = {{101, 51}, {106, 51}, {101, 56}, {106, 56}};
  for (int32_t angle : {0, 90, 180, 270}) {
    box->SetAngle(angle);
    const std::vector<uint32_t> pixels = DrawInto(128, 64, [&] { box->Draw(); });
    int hits = 0;
    for (const TPoint& p : samples) {
      const uint32_t alpha = pixels[static_cast<size_t>(p.y) * 128 + static_cast<size_t>(p.x)] >> 24;
      const bool hit = box->HitTest(p);
      hits += hit ? 1 : 0;
      EXPECT_EQ(hit, alpha >= 0x80) << angle << " at " << p.x << "," << p.y << " alpha " << alpha;
    }
    EXPECT_EQ(hits, 2) << angle;  // half the picture is opaque, whichever way it is turned
  }
}

TEST_F(Rotables, AQuarterTurnWaitsForTheFirstFrameAndHonoursRotate) {
  Load(Bar("a", 40, 20) + Bar("fixed", 40, 20, R"(rotate="false")"));
  CRotableEntity* a = Rotable("a");
  a->Turn90();
  EXPECT_EQ(a->GetAngle(), 0);
  Frame();
  for (int32_t expected : {90, 180, 270, 0}) {
    a->Turn90();
    EXPECT_EQ(a->GetAngle(), expected);
  }
  Rotable("fixed")->Turn90();
  EXPECT_EQ(Rotable("fixed")->GetAngle(), 0);
}

TEST_F(Rotables, SavingWritesThePivotOnlyWhenItIsNotTheMiddle) {
  Load(Bar("middle", 40, 20) + Bar("off", 40, 20));
  quest_->SetCenter("off", "5.9", "3");
  TXmlNode saved("ROTABLE");
  Rotable("middle")->Save(saved);
  EXPECT_EQ(Rotable("middle")->GetValue("rotable"), "true");
  EXPECT_EQ(Rotable("middle")->GetValue("cent_x"), "");
  Rotable("off")->Save(saved);
  EXPECT_EQ(Rotable("off")->GetValue("cent_x"), "5");
  EXPECT_EQ(Rotable("off")->GetValue("cent_y"), "3");
}
