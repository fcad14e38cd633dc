// Particle systems without a device: loading, emission and death, update over age,
// creators, restarts and the vertex memory.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "anim/particles/particle_models.h"
#include "platform/runtime/random.h"
#include "tests/anim/particle_fixtures.h"

using particle_test::FakeClock;
using particle_test::Xml;

namespace {

// Every function creation reads, as constants; extra is placed inside CREATE.
std::string Create(const std::string& attributes, const std::string& extra = "", const std::string& age = "1") {
  return "<CREATE " + attributes + R"(>
      <CPOS type="value" x="10" y="20"/><CVEL type="value" x="2" y="0"/><CACC type="value"/>
      <CGRAV type="value"/><CTANACC type="value"/><CAGE type="value" val=")" + age + R"("/>
      <CSIZE type="value" x="4" y="2"/><CANGLE type="value"/>)" + extra + "</CREATE>";
}

template <class S>
std::unique_ptr<S> Load(const std::string& model) {
  Xml xml(model);
  auto system = std::make_unique<S>(nullptr, "sys");
  system->Load(xml.First());
  return system;
}

std::unique_ptr<CParticleSystem> Plain(const std::string& attributes, const std::string& inner) {
  return Load<CParticleSystem>("<MODEL " + attributes + ">" + inner + "</MODEL>");
}

int LiveRecords(const std::vector<Particle>& records) {
  int n = 0;
  for (const Particle& p : records) n += p.dead ? 0 : 1;
  return n;
}

}  // namespace

TEST(ParticleSystemLoad, AttributesAndTheirDefaults) {
  struct Case {
    const char* attributes;
    int blend;
    size_t records;
    float emission;
  };
  const Case cases[] = {
      {R"(rend_type="addtive" max_particle="12.7" emission="2.9")", 1, 12, 2},
      {R"(rend_type="add")", 1, 30, 0},
      {R"(rend_type="additive" max_particle="5" emission="9")", 0, 5, 9},
      {R"(rend_type="ADD" max_particle="1")", 0, 1, 0},
  };
  FakeClock clock;
  for (const Case& c : cases) {
    auto system = Plain(c.attributes, Create(""));
    EXPECT_EQ(system->GetBlendMode(), c.blend) << c.attributes;
    EXPECT_EQ(system->Records().size(), c.records) << c.attributes;
    EXPECT_EQ(system->GetEmission(), c.emission) << c.attributes;
    EXPECT_EQ(system->EmissionHandle().GetValue(), c.emission) << c.attributes;
  }
  // An emission of 2.9 keeps two particles alive.
  auto system = Plain(R"(max_particle="10" emission="2.9")", Create(""));
  system->Update(0.1f);
  EXPECT_EQ(system->GetParticleCount(), 2);

  // Counts no array can be sized for: logged, and the system stays empty.
  for (const char* count : {"0", "-4", "1e9"}) {
    testing_support::LogCapture log;
    auto empty = Plain(std::string("max_particle=\"") + count + "\" emission=\"3\"", Create(""));
    EXPECT_TRUE(log.Contains("max_particle")) << count;
    empty->Update(0.1f);
    EXPECT_EQ(empty->Records().size(), 0u) << count;
    EXPECT_EQ(empty->GetParticleCount(), 0) << count;
  }
}

TEST(ParticleSystemLoad, HandlesReachTheCreatorsFunctions) {
  CAnimator animator;
  Xml xml(R"(<ANIMATOR><MODEL type="part_system" id="main_part_sys" emission="3">)" +
          Create(R"(delay="0")", R"(<CFRICT type="value" val="0.5"/>)") + R"(</MODEL>
      <MODEL type="particle3" id="turning">)" + Create("", R"(<CANGLE_VEL type="value" val="1"/>)") + R"(</MODEL>
      <MODEL type="break_particle" id="shards"><CREATE net_x="2" net_y="1"><CVEL type="value"/><CGRAV type="value"/>
        <CAGE type="value"/><CANGLE type="value"/><CANGLE_VEL type="value"/></CREATE></MODEL>
      <MODEL type="particle_heart" id="hearts"/></ANIMATOR>)");
  animator.LoadAnimatorNode(xml.First(), false);
  for (const char* path : {"main_part_sys.emission", "main_part_sys.first_init", "main_part_sys.cpos.x",
                           "main_part_sys.csize.y", "main_part_sys.cangle", "main_part_sys.cfrict",
                           "main_part_sys.cacc", "main_part_sys.ctanacc", "main_part_sys.cgrav", "main_part_sys.cage",
                           "main_part_sys.cvel", "turning.cangle_vel", "shards.cvel", "shards.cangle_vel",
                           "hearts.emission"}) {
    EXPECT_NE(animator.GetHandle(path), nullptr) << path;
  }
  for (const char* path : {"turning.cfrict", "shards.cpos", "shards.csize", "hearts.cpos"}) {
    EXPECT_EQ(animator.GetHandle(path), nullptr) << path;
  }
  auto* main = CastByTag<CParticleSystem>(animator.GetModel("main_part_sys"));
  ASSERT_NE(main, nullptr);
  EXPECT_NE(CastByTag<IParticleSystem>(main), nullptr);
  EXPECT_EQ(CastByTag<CParticleSystemAngle>(animator.GetModel("main_part_sys")), nullptr);
  EXPECT_NE(CastByTag<CBreakParticleSystem>(animator.GetModel("shards")), nullptr);
  EXPECT_NE(CastByTag<CParticleSystemHeart>(animator.GetModel("hearts")), nullptr);
  // Writing "emission" changes the system at once.
  AsFloatHandle(animator.GetHandle("main_part_sys.emission"))->SetValue(7);
  EXPECT_EQ(main->GetEmission(), 7.0f);
  AsFloatHandle(animator.GetHandle("main_part_sys.emission"))->SetValue(2);
  animator.Update(0.1f);
  EXPECT_EQ(main->GetParticleCount(), 2);
  EXPECT_TRUE(animator.HasLiveParticles());
}

TEST(ParticleSystemLoad, ACreateElementMissingAFunctionIsSkippedWithAnError) {
  FakeClock clock;
  testing_support::LogCapture log;
  auto system = Plain(R"(emission="2")", R"(<CREATE delay="0"><CPOS type="value"/><CVEL type="value"/></CREATE>)");
  EXPECT_TRUE(log.Contains("CACC"));
  EXPECT_EQ(system->FindChild("cpos"), nullptr);  // nothing of the element was kept
  system->Update(0.1f);
  EXPECT_EQ(system->GetParticleCount(), 0);

  // An unknown type counts as missing; a later complete element loads, and one that
  // only changes a function keeps the rest.
  auto mended = Plain(R"(emission="2")", Create("") + R"(<CREATE><CAGE type="rangy"/></CREATE>
      <CREATE><CAGE type="value" val="3"/></CREATE>)");
  EXPECT_TRUE(log.Contains("rangy"));
  mended->Update(0.1f);
  EXPECT_EQ(mended->GetParticleCount(), 2);
  EXPECT_EQ(mended->Records()[0].lifetime, 3.0f);
}

TEST(ParticleUpdate, RefillAndDeathCounts) {
  FakeClock clock;
  auto system = Plain(R"(max_particle="4")", Create(R"(delay="0")"));
  system->SetEmission(2.5f);  // a population compared with whole particles
  system->Update(0.25f);  // all dead at the start: three are created, none moved yet
  EXPECT_EQ(system->GetParticleCount(), 3);
  EXPECT_EQ(system->Records()[0].position, TVec2(10, 20));
  EXPECT_EQ(system->Records()[3].dead, true);
  EXPECT_EQ(system->GetVertexCount(), 18);
  system->Update(0.25f);
  EXPECT_EQ(system->Records()[0].position, TVec2(10.5f, 20));  // velocity (2, 0) for 0.25 s
  system->SetEmission(10);  // more than the records: every record busy
  system->Update(0.25f);
  EXPECT_EQ(system->GetParticleCount(), 4);
  // The first three reach exactly their lifetime: they still live and are drawn, and
  // die in the next step.
  system->SetEmission(0);
  system->Update(0.5f);
  EXPECT_EQ(system->Records()[0].age, 1.0f);
  EXPECT_EQ(system->GetParticleCount(), 4);
  EXPECT_EQ(system->GetVertexCount(), 24);
  system->Update(0.25f);
  EXPECT_EQ(system->GetParticleCount(), 1);
  system->Update(0.5f);
  EXPECT_EQ(system->GetParticleCount(), 0);
  EXPECT_EQ(system->GetVertexCount(), 0);
  system->Update(5.0f);  // nothing alive and none wanted: no step
  EXPECT_EQ(LiveRecords(system->Records()), 0);
}

TEST(ParticleUpdate, NoStepForZeroOrNegativeTimeAndARestartWaitsForOne) {
  FakeClock clock;
  auto system = Plain(R"(max_particle="3" emission="3")", Create(R"(delay="0")"));
  system->Update(0.1f);
  system->Update(0.1f);
  ASSERT_EQ(system->GetParticleCount(), 3);
  system->FirstInitHandle().SetValue(1);
  system->Update(0);
  system->Update(-1);
  EXPECT_EQ(system->Records()[0].age, 0.1f);
  EXPECT_EQ(system->FirstInitHandle().GetValue(), 1.0f);
  // Without FCAGE a restart kills every particle, and with delay 0 the same step
  // creates them again.
  system->Update(0.1f);
  EXPECT_EQ(system->FirstInitHandle().GetValue(), 0.0f);
  EXPECT_EQ(system->Records()[0].age, 0.0f);
  EXPECT_EQ(system->GetParticleCount(), 3);
}

TEST(ParticleUpdate, DelayCountsWallClockTime) {
  // The clock counts milliseconds since the machine started: the delay holds the same
  // after ten days up (where a float of the count steps by 64 ms) and across the count's
  // wrap after 49.7 days.
  for (const uint32_t start : {1000u, 864000000u, 0xFFFFFFFFu - 700u}) {
    FakeClock clock(start);
    auto system = Plain(R"(max_particle="20" emission="20")", Create(R"(delay="0.5")", "", "100"));
    int created = 0;
    for (int frame = 0; frame < 120; ++frame) {  // two seconds at 60 updates per second
      clock.Advance(frame % 3 == 0 ? 16 : 17);
      system->Update(frame % 2 ? 0.001f : 0.5f);  // simulation time does not matter
      created = system->GetParticleCount();
    }
    EXPECT_EQ(created, 4) << "clock started at " << start;  // at 500, 1000, 1500 and 2000 ms of wall time
  }
  FakeClock clock;
  auto system = Plain(R"(max_particle="20" emission="20")", Create(R"(delay="0.5")", "", "100"));
  clock.Advance(500);
  system->Update(0.1f);
  ASSERT_EQ(system->GetParticleCount(), 1);
  // A restart with a positive delay creates at most one particle in its step.
  clock.Advance(500);
  system->FirstInitHandle().SetValue(1);
  system->Update(0.1f);
  EXPECT_EQ(system->GetParticleCount(), 1);
}

TEST(ParticleUpdate, FirstAgesStaggerBirthsAndAgeZeroFindsTheFirstColourKey) {
  FakeClock clock;
  auto system = Plain(R"(max_particle="2" emission="2")",
                      Create(R"(delay="0")") + R"(<FCAGE type="value" val="-0.5"/>
      <UPDATE><COLOR><CLR r="10" g="20" b="30" a="40" t="0"/><CLR r="255" a="255" t="1"/></COLOR></UPDATE>)");
  ASSERT_NE(system->GetFirstAge(), nullptr);
  // Loading resets the records with their first age: alive, waiting, not drawn.
  EXPECT_EQ(LiveRecords(system->Records()), 2);
  system->Update(0.25f);
  system->Update(0.25f);  // age 0 with lifetime 0 (0 / 0): the first key
  EXPECT_EQ(system->Records()[0].age, 0.0f);
  EXPECT_EQ(system->Records()[0].colour, 0x280A141Eu);
  EXPECT_EQ(system->GetParticleCount(), 2);
  EXPECT_EQ(system->GetVertexCount(), 0);
  system->Update(0.25f);  // now older than their lifetime of 0: born anew
  EXPECT_EQ(system->GetParticleCount(), 2);
  EXPECT_EQ(system->Records()[0].lifetime, 1.0f);
  EXPECT_EQ(system->GetVertexCount(), 12);

  testing_support::LogCapture log;
  auto odd = Plain("", Create("") + R"(<FCAGE type="spread"/>)");
  EXPECT_EQ(odd->GetFirstAge(), nullptr);
  EXPECT_TRUE(log.Contains("spread"));
}

TEST(ParticleUpdate, ColourAndSizeFollowTheKeysOverAge) {
  FakeClock clock;
  auto system = Plain(R"(max_particle="1" emission="1")", Create(R"(delay="0")", "", "2") + R"(<UPDATE>
      <COLOR><CLR a="0" t="1"/><CLR r="200" g="100" b="50" a="255" t="0"/></COLOR>
      <SIZE><POINT t="0" val="0"/><POINT t="1" val="2"/></SIZE>
      <ANGLE><POINT t="0" val="1"/></ANGLE><POS/></UPDATE>)");
  system->Update(0.5f);  // created
  system->Update(1.0f);  // age 1 of 2
  const Particle& p = system->Records()[0];
  EXPECT_EQ(p.colour, 0x7F643219u);  // halfway: alpha 127.5 and the channels truncated
  EXPECT_FLOAT_EQ(p.scale, 1.0f);
  EXPECT_EQ(p.angle, 1.0f);
  // Without keys: opaque black, scale 0, the created angle unchanged.
  auto bare = Plain(R"(max_particle="1" emission="1")", Create(R"(delay="0")"));
  bare->Update(0.5f);
  bare->Update(0.5f);
  EXPECT_EQ(bare->Records()[0].colour, 0xFF000000u);
  EXPECT_EQ(bare->Records()[0].scale, 0.0f);

  PUpdate_ColorFunc colours;
  colours.AddKey({0, 0, 0, 255, 0});
  colours.AddKey({300, -5, NAN, 0, 1});
  EXPECT_EQ(colours.ColorAt(-1), 0xFF000000u);
  EXPECT_EQ(colours.ColorAt(0.5f), 0x7F960000u);  // red 150, green clamped, blue not a number
  EXPECT_EQ(colours.ColorAt(2), 0x00FF0000u);
}

TEST(ParticleUpdate, MotionAndHeartKillLine) {
  FakeClock clock;
  auto heart = Load<CParticleSystemHeart>(R"(<MODEL max_particle="1" emission="1">)" +
                                          Create(R"(delay="0")", R"(<CFRICT type="value" val="0.5"/>)", "10") +
                                          R"(<UPDATE granica="19"/></MODEL>)");
  // A particle thrown upward against gravity.
  heart->GetCreator().cvel->SetValue(TVec2(0, -4));
  heart->GetCreator().cgrav->SetValue(TVec2(0, 2));
  heart->Update(0.5f);
  heart->Update(0.5f);
  const Particle& p = heart->Records()[0];
  // velocity (0, -4 + 1) damped by 1 - 0.25, position 20 + (-2.25) * 0.5
  EXPECT_FLOAT_EQ(p.velocity.y, -2.25f);
  EXPECT_FLOAT_EQ(p.position.y, 18.875f);
  EXPECT_TRUE(p.dead);  // above the line: dead, but counted in this step
  EXPECT_EQ(heart->GetParticleCount(), 1);
  EXPECT_EQ(heart->GetVertexCount(), 0);
}

TEST(ParticleCreators, AngleVelocityIsDrawnOnDeclinedAttemptsToo) {
  FakeClock clock;
  auto system = Load<CParticleSystemAngle>(
      R"(<MODEL max_particle="3" emission="3">)" +
      Create(R"(delay="1")", R"(<CANGLE_VEL type="sequence" min="0" max="3" step_count="3"/>)") +
      R"(<UPDATE><ANGLE><POINT t="0" val="9"/></ANGLE></UPDATE></MODEL>)");
  clock.Advance(1000);
  system->Update(0.5f);  // record 0 created (value 0); records 1 and 2 declined (1, 2)
  EXPECT_EQ(system->GetParticleCount(), 1);
  EXPECT_EQ(system->Records()[0].angleVelocity, 0.0f);
  clock.Advance(1000);
  system->Update(0.5f);  // record 0 turns by its own rate, ANGLE is ignored
  EXPECT_EQ(system->Records()[0].angle, 0.0f);
  EXPECT_EQ(system->Records()[1].angleVelocity, 3.0f);
  system->Update(0.5f);
  EXPECT_FLOAT_EQ(system->Records()[1].angle, 1.5f);
}

TEST(ParticleCreators, BreakGridOfThreeByTwo) {
  FakeClock clock;
  auto system = Load<CBreakParticleSystem>(R"(<MODEL><CREATE net_x="3" net_y="2">
      <CVEL type="value"/><CGRAV type="value"/><CAGE type="value" val="2"/><CANGLE type="value"/>
      <CANGLE_VEL type="value"/><CPOS type="bogus"/></CREATE></MODEL>)");
  BreakParticleCreator& creator = system->GetCreator();
  creator.x = 100;
  creator.y = 50;
  creator.w = 30;
  creator.h = 20;
  creator.uLeft = 0.5f;
  creator.vTop = 0;
  creator.uWidth = 0.5f;
  creator.vHeight = 1;
  system->SetMaxParticles(2 * creator.netX * creator.netY);
  EXPECT_EQ(system->GetEmission(), 12.0f);
  system->Update(0.01f);
  ASSERT_EQ(system->GetParticleCount(), 12);
  const auto& r = system->Records();
  for (int i = 0; i < 12; ++i) {
    const int cell = i / 2;
    EXPECT_EQ(r[i].position, TVec2(100 + 10 * (cell % 3) + 5, 50 + 10 * (cell / 3) + 5)) << i;
  }
  // Cell (1, 0): lower-right half, then upper-left half.
  EXPECT_EQ(r[2].c0, TVec2(-5, 5));
  EXPECT_EQ(r[2].c1, TVec2(5, -5));
  EXPECT_EQ(r[2].c2, TVec2(5, 5));
  const float u = 0.5f + 0.5f / 3;
  EXPECT_EQ(r[2].t0, TVec2(u, 0.5f));
  EXPECT_EQ(r[2].t1, TVec2(u + 0.5f / 3, 0));
  EXPECT_EQ(r[3].c0, TVec2(-5, -5));
  EXPECT_EQ(r[3].c2, TVec2(-5, 5));
  EXPECT_EQ(r[3].t0, TVec2(u, 0));
  EXPECT_EQ(r[3].t2, TVec2(u, 0.5f));
  // The 13th creation declines, and a second sizing does not restart the walk.
  TexParticle spare;
  EXPECT_FALSE(creator.Create(spare, 0));
  system->SetMaxParticles(12);
  system->Update(0.01f);
  EXPECT_EQ(system->GetParticleCount(), 0);

  // Fragments fade over their life: alpha 127 at half of it.
  auto fading = Load<CBreakParticleSystem>(R"(<MODEL><CREATE net_x="1" net_y="1">
      <CVEL type="value"/><CGRAV type="value"/><CAGE type="value" val="2"/><CANGLE type="value"/>
      <CANGLE_VEL type="value"/></CREATE></MODEL>)");
  fading->GetCreator().w = fading->GetCreator().h = 8;
  fading->SetMaxParticles(2);
  fading->Update(0.5f);
  fading->Update(1.0f);
  ASSERT_EQ(fading->GetVertexCount(), 6);
  EXPECT_EQ(fading->Vertices()[0].colour, 0x7FFFFFFFu);

  // No columns: nothing to cut.
  testing_support::LogCapture log;
  auto flat = Load<CBreakParticleSystem>(R"(<MODEL><CREATE net_x="0" net_y="2"><CVEL type="value"/>
      <CGRAV type="value"/><CAGE type="value" val="2"/><CANGLE type="value"/><CANGLE_VEL type="value"/>
      </CREATE></MODEL>)");
  EXPECT_TRUE(log.Contains("columns"));
  flat->SetMaxParticles(4);
  flat->Update(0.1f);
  EXPECT_EQ(flat->GetParticleCount(), 0);
}

TEST(ParticleGeometry, QuadCornersTurnWithTheParticle) {
  Particle p;
  p.position = TVec2(100, 50);
  p.size = TVec2(4, 2);
  p.scale = 2;
  p.colour = 0x80FF0000u;
  p.angle = 1.5707963f;
  p.lifetime = 1;
  p.dead = false;
  TVertex v[6];
  ASSERT_EQ(ParticleGeom_Quad_SRTTC::Fill(p, v, TUvArea{0.25f, 0, 0.5f, 1}), 6);
  // Unturned corners (-4,-2) (4,-2) (-4,2) (-4,2) (4,-2) (4,2); a quarter turn maps
  // (x, y) to (-y, x): the texture's top edge (v 0) lands on the right side.
  const float expected[6][4] = {{102, 46, 0.25f, 0}, {102, 54, 0.5f, 0}, {98, 46, 0.25f, 1},
                                {98, 46, 0.25f, 1},  {102, 54, 0.5f, 0}, {98, 54, 0.5f, 1}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(v[i].x, expected[i][0], 1e-4) << i;
    EXPECT_NEAR(v[i].y, expected[i][1], 1e-4) << i;
    EXPECT_EQ(v[i].u, expected[i][2]) << i;
    EXPECT_EQ(v[i].v, expected[i][3]) << i;
    EXPECT_EQ(v[i].colour, 0x80FF0000u);
    EXPECT_EQ(v[i].z, 0.0f);
  }
}
