/*
 * Checks how a firework waits, picks a spawn point, fires its bullets and fires again once they
 * have burnt out. Tests load a firework from XML, raise its state handle to 1 and call Update
 * until a burst has taken place. Each bullet plays a script of its own, which SetUp writes and
 * which builds a BulletParticles, so the values a bullet sets can be read back. Directions and
 * spawn points come from the shared random generator, which is why the fixture seeds it before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim/core/model_factory.h"
#include "anim/models/firework.h"
#include "anim/particles/particle_system.h"
#include "engine/util/string_util.h"
#include "platform/runtime/random.h"
#include "tests/anim/readback_fixture.h"
#include "tests/anim/xml_text.h"

using anim_test::AssetFolder;
using anim_test::LoadAnimatorText;

namespace {

// Stands in for a bullet's particle system: the handles a bullet drives, and live
// particles while its emission is above 0.
class BulletParticles : public IParticleSystem {
 public:
  BulletParticles(CAnimator* owner, const std::string& name) : IParticleSystem(owner, name) {
    // Members are built before the constructor body runs, so the handles are complete when their
    // addresses go to AddChild.
    for (CHandle* h : {static_cast<CHandle*>(&emission), static_cast<CHandle*>(&firstInit),
                       static_cast<CHandle*>(&cpos), static_cast<CHandle*>(&csize), static_cast<CHandle*>(&cangle)}) {
      AddChild(h);
    }
  }
  void Load(TXmlNode& node) override {
    emission.SetValue(StringToFloat(node.GetAttribute("emission")));
    // The script gives only x. A y other than 0 must come from the bullet, whose update turns (8,
    // 0) into (8, 8).
    csize.SetValue(TVec2(StringToFloat(node.GetAttribute("size")), 0));
  }
  void Draw() override {}
  void Update(float) override {}
  // Follows the emission at once: as soon as a bullet sets it to 0 there are no live particles,
  // with no time for old ones to fade.
  int GetParticleCount() const override { return emission.GetValue() > 0 ? 1 : 0; }
  void SetTexture(const std::string&) override {}
  TSafePointer<TTexture*> GetTexture() const override { return {}; }

  CFloatHandle emission{"emission"};
  CFloatHandle firstInit{"first_init"};
  CVectorHandle cpos{"cpos"};
  CVectorHandle csize{"csize"};
  CFloatHandle cangle{"cangle"};
};

class FireworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to run before a bullet script is loaded, as the script names this keyword as its model
    // type.
    RegisterModelKeyword("test_bullet_particles", [](CAnimator* owner, const std::string& name) -> CHandle* {
      return new BulletParticles(owner, name);
    });
    folder_.Write("assets/fx/bullet.xml",
                  "<ANIMATOR><MODEL type=\"test_bullet_particles\" id=\"firework_bullet_loop\" emission=\"5\" "
                  "size=\"8\"/></ANIMATOR>");
    SeedRand(1);
  }
  void TearDown() override { SeedRand(1); }

  // The children are the BULLET and SPAWN nodes placed inside the firework's own node. They are
  // text, so a test can leave them out or join several.
  CFirework* Load(const std::string& attributes, const std::string& children) {
    LoadAnimatorText(animator_, "<ANIMATOR><MODEL type=\"firework\" id=\"fw\" " + attributes + ">" + children +
                                    "</MODEL></ANIMATOR>");
    auto* firework = dynamic_cast<CFirework*>(animator_.GetModel("fw"));
    EXPECT_NE(firework, nullptr);
    return firework;
  }
  // Works only after Load, since the handle is looked up through the model named fw.
  void SetState(float value) { static_cast<CFloatHandle*>(animator_.GetHandle("fw.state"))->SetValue(value); }
  static BulletParticles& Particles(CBullet& bullet) {
    // The cast is not checked at run time. It holds because the bullet script gives this id to a
    // model that SetUp's function builds as a BulletParticles.
    return *static_cast<BulletParticles*>(bullet.Animator().GetModel("firework_bullet_loop"));
  }

  // Members are destroyed in reverse order, so the animator goes before the folder with its files.
  AssetFolder folder_;
  CAnimator animator_;
};

// With no deceleration the bullets keep their speed of 10, above the fade speed of 4, so they do
// not burn out.
const char* kBullets = R"(<BULLET script_name="fx/bullet.xml" count="3" deceleration="0" velocity="10" fade_speed="4"/>)";

TEST_F(FireworkTest, FirstBurstWaitsForStateOneAndTheDelay) {
  struct Case { float state; float delay; int updatesBeforeBurst; };  // -1: never
  // The number is the index of the update that bursts. Even without a delay the first update does
  // not burst. With 0.25 s three updates of 0.1 s go by first: 0.2 s is too short and 0.3 s is
  // enough. A state of 0.999 does not count as 1.
  for (const Case& c : {Case{0.999f, 0, -1}, Case{1, 0, 1}, Case{1, 0.25f, 3}}) {
    CAnimator animator;
    LoadAnimatorText(animator, "<ANIMATOR><MODEL type=\"firework\" id=\"fw\" count_charges=\"1\" explode_delay=\"" +
                                   std::to_string(c.delay) + "\">" + kBullets + "</MODEL></ANIMATOR>");
    auto* firework = dynamic_cast<CFirework*>(animator.GetModel("fw"));
    static_cast<CFloatHandle*>(animator.GetHandle("fw.state"))->SetValue(c.state);
    int burst = -1;
    for (int i = 0; i < 6 && burst < 0; ++i) {
      animator.Update(0.1f);
      if (firework->Started()) burst = i;
    }
    EXPECT_EQ(burst, c.updatesBeforeBurst) << c.state << " " << c.delay;
    if (burst >= 0) {
      EXPECT_EQ(firework->Bullets().size(), 3u);
    }
  }
}

TEST_F(FireworkTest, SpawnPointsStayInsideTheRectangleAndLeaveTheExcludedPart) {
  CFirework* firework = Load(R"(count_charges="1")", std::string(kBullets) +
                                                        R"(<SPAWN_RECT x="100" y="50" w="300" h="200"/>)"
                                                        R"(<SPAWN_EXCLUDE_RECT x="200" y="100" w="100" h="100"/>)");
  // Seeding again makes the draws count from here, whatever loading has used.
  SeedRand(1);
  // The first two draws of the generator after seed 1 are 41 and 18467.
  const TVec2 first = firework->PickSpawnPoint();
  // x is drawn before y. The point is about (100.4, 162.7), left of the excluded part, so it comes
  // back unmoved.
  EXPECT_FLOAT_EQ(first.x, 100 + 300 * 41 / 32767.0f);
  EXPECT_FLOAT_EQ(first.y, 50 + 200 * 18467 / 32767.0f);
  for (int i = 0; i < 2000; ++i) {
    const TVec2 p = firework->PickSpawnPoint();
    ASSERT_TRUE(p.x >= 100 && p.x <= 400 && p.y >= 50 && p.y <= 250) << p.x << ", " << p.y;
    // The comparisons are strict because a point moved out of the excluded part lies exactly on
    // its edge.
    ASSERT_FALSE(p.x > 200 && p.x < 300 && p.y > 100 && p.y < 200) << p.x << ", " << p.y;
  }
}

TEST_F(FireworkTest, PointsInsideTheExcludedPartMoveOntoAnEdge) {
  struct Case { float excludeHeight; TVec2 expected; };
  // 10 right of the left edge and 5 below the top: the top edge is nearer...
  // ...unless the bottom edge is nearer than 10 as well, which wins as the last test.
  for (const Case& c : {Case{100, {210, 100}}, Case{12, {210, 112}}}) {
    CAnimator animator;
    LoadAnimatorText(animator, "<ANIMATOR><MODEL type=\"firework\" id=\"fw\"><SPAWN_RECT x=\"210\" y=\"105\"/>"
                               "<SPAWN_EXCLUDE_RECT x=\"200\" y=\"100\" w=\"100\" h=\"" +
                                   std::to_string(c.excludeHeight) + "\"/></MODEL></ANIMATOR>");
    const TVec2 p = dynamic_cast<CFirework*>(animator.GetModel("fw"))->PickSpawnPoint();
    EXPECT_EQ(p, c.expected) << c.excludeHeight;
  }
}

TEST_F(FireworkTest, OnlyAChargeCountOfZeroNeverFires) {
  // Only the first burst reads the count: any other count, below 0 too, keeps firing.
  // Mends: the lowest count overflowed as every burst counted one off.
  struct Case {
    const char* charges;
    bool fires;
  };
  // The last count does not fit into 32 bits, so it also covers a number beyond the range of an
  // int.
  for (const Case& c : {Case{"0", false}, Case{"1", true}, Case{"-1", true}, Case{"-3000000000", true}}) {
    SCOPED_TRACE(c.charges);
    CAnimator animator;
    LoadAnimatorText(animator, std::string("<ANIMATOR><MODEL type=\"firework\" id=\"fw\" explode_delay=\"0.05\" "
                                           "count_charges=\"") +
                                   c.charges + "\">" + kBullets + "</MODEL></ANIMATOR>");
    auto* firework = dynamic_cast<CFirework*>(animator.GetModel("fw"));
    static_cast<CFloatHandle*>(animator.GetHandle("fw.state"))->SetValue(1);
    for (int i = 0; i < 50; ++i) animator.Update(0.1f);
    // Bullets stay in the list once made, so looking after the last update still shows whether a
    // burst took place.
    EXPECT_EQ(firework->Bullets().empty(), !c.fires);
  }
}

TEST_F(FireworkTest, BurstsRepeatAfterBurningOut) {
  CAnimator animator;
  // A low speed with a strong deceleration burns a burst out quickly, which leaves room for
  // several in the 10 s of the loop.
  LoadAnimatorText(animator, std::string("<ANIMATOR><MODEL type=\"firework\" id=\"fw\" count_charges=\"1\" "
                                         "explode_delay=\"0.05\">") +
                                 R"(<BULLET script_name="fx/bullet.xml" count="2" deceleration="20" velocity="1" fade_speed="0.4"/>)"
                                 R"(<SPAWN_RECT x="10" y="20" w="100" h="50"/></MODEL></ANIMATOR>)");
  auto* firework = dynamic_cast<CFirework*>(animator.GetModel("fw"));
  static_cast<CFloatHandle*>(animator.GetHandle("fw.state"))->SetValue(1);
  int bursts = 0;
  bool wasInFlight = false;
  for (int i = 0; i < 200; ++i) {
    animator.Update(0.05f);
    // Counts only the change from resting to flying, so a burst that lasts several updates counts
    // once.
    if (firework->InFlight() && !wasInFlight) {
      ++bursts;
      // Every burst starts from one point inside the spawn rectangle.
      const CBullet& bullet = *firework->Bullets().front();
      // The 3 units of slack allow for the way a bullet has already flown from its starting point.
      EXPECT_TRUE(bullet.x >= 10 - 3 && bullet.x <= 110 + 3 && bullet.y >= 20 - 3 && bullet.y <= 70 + 3)
          << bullet.x << ", " << bullet.y;
    }
    wasInFlight = firework->InFlight();
  }
  EXPECT_GE(bursts, 3);
  EXPECT_EQ(firework->Bullets().size(), 2u);  // the first burst's bullets, fired again
  // The count goes on falling below 0: from 1, three bursts bring it to -2.
  EXPECT_LT(firework->Charges(), 0);
}

TEST_F(FireworkTest, BulletsMovePerUpdateAndShrinkOnceSlow) {
  CFirework* firework = Load(R"(count_charges="1" gravity="3")", kBullets);
  SetState(1);
  animator_.Update(0.1f);
  // The second update is the one that bursts, and there are no bullets before it.
  animator_.Update(0.1f);
  CBullet& bullet = *firework->Bullets().front();
  // Speed 10 and no deceleration: ten direction lengths per update, at any dt, and no fall.
  bullet.Fire(0, 0);
  const float dx = bullet.dirX * 10, dy = bullet.dirY * 10;
  // The two times differ by a factor of 50, yet each update moves the bullet equally far.
  bullet.Update(0.5f);
  bullet.Update(0.01f);
  EXPECT_FLOAT_EQ(bullet.x, 2 * dx);
  EXPECT_FLOAT_EQ(bullet.y, 2 * dy);
  EXPECT_FLOAT_EQ(Particles(bullet).cpos.GetValue().x, 2 * dx);
  EXPECT_FLOAT_EQ(Particles(bullet).emission.GetValue(), 5);
  EXPECT_EQ(Particles(bullet).csize.GetValue(), TVec2(8, 8));
  // Slowed to half the fade speed: no emission, particles at half size, and a fall.
  bullet.speed = 2;
  bullet.Update(0.1f);
  EXPECT_FLOAT_EQ(Particles(bullet).emission.GetValue(), 0);
  EXPECT_EQ(Particles(bullet).csize.GetValue(), TVec2(4, 4));
  EXPECT_FLOAT_EQ(bullet.y, 2 * dy + 2 * bullet.dirY + (1 - 2.0f / 10) * 3);

  // Without a start speed the bullet stays put instead of falling by 0 / 0.
  firework->velocity = 0;
  bullet.Fire(5, 6);
  bullet.Update(0.1f);
  EXPECT_EQ(bullet.x, 5.0f);
  EXPECT_EQ(bullet.y, 6.0f);
}

}  // namespace
