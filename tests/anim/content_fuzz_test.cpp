// Damaged copies of shipped animation, frame list and particle files (byte flips,
// truncations, deleted attributes, extreme numbers) loaded by the animator and played
// and drawn for a few frames: every one ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "tests/anim/particle_fixtures.h"
#include "tests/anim/readback_fixture.h"
#include "tests/support/game/asset_mirror.h"
#include "tests/support/content_damage.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCopiesPerDamage = 5;
constexpr int kFrames = 30;

class ContentFuzz : public anim_test::ReadbackTest {
 protected:
  void SetUp() override {
    ReadbackTest::SetUp();
    if (IsSkipped()) return;
    testing_support::MirrorShippedAssets(Assets().Root() / "assets", {}, {"anim"});
    fs::create_directories(Assets().Root() / "assets/fuzz");
  }

  // Plays and draws the animation file for the frame bound. "start" becomes the current
  // animation, as the game starts its animations, so its later events fire too.
  void Play(const std::string& file) {
    particle_test::FakeClock clock;
    auto animator = std::make_unique<CAnimator>();
    animator->Load(file, false);
    animator->SetAnimation("start");
    DrawInto(64, 64, [&] {
      for (int frame = 0; frame < kFrames; ++frame) {
        clock.Advance(20);
        animator->Update(0.02f);
        animator->Draw();
      }
    });
  }

  // Each damaged copy of the shipped file under a name of its own (the animator keeps
  // the files it has read), played.
  void SweepAnimations(const std::string& shipped, uint32_t seed) {
    const std::string original = testing_support::ReadFile(testing_support::SourceDir() / "assets" / shipped);
    PlayCopies(testing_support::DamagedCopies(original, seed, kCopiesPerDamage), std::to_string(seed));
  }

  void PlayCopies(const std::vector<testing_support::TDamagedCopy>& copies, const std::string& prefix) {
    int index = 0;
    for (const testing_support::TDamagedCopy& copy : copies) {
      SCOPED_TRACE(copy.what);
      testing_support::LogCapture quiet;
      const std::string file = "fuzz/" + prefix + "_" + std::to_string(index++) + ".xml";
      Assets().Write("assets/" + file, copy.bytes);
      Play(file);
    }
  }
};

}  // namespace

TEST_F(ContentFuzz, DamagedAnimationsPlay) { SweepAnimations("effects/statistic.xml", 5105); }

// Counts that make things: a firework's bullets are animators of their own; fog
// layers, each a buffer drawn every frame. A cyclic
// event's period far below a frame fired millions of times in one update. Each is held
// to its range with an error naming the file and the element.
TEST_F(ContentFuzz, ExtremeNumbersAreHeldToTheirRange) {
  struct Case {
    const char* shipped;
    const char* from;
    const char* to;
    const char* logged;
  };
  const Case cases[] = {
      {"effects/demo_fireworks.xml", "count=\"16\"", "count=\"2147483647\"", "BULLET count=2147483647 is outside 0..1000"},
      {"effects/demo_fog.xml", "layers=\"3\"", "layers=\"30000\"", "layers=30000 is outside 0..1000"},
      {"effects/demo_fireworks.xml", "<EVENT t=\"0\" id=\"light\">",
       "<EVENT t=\"0\" id=\"light\" cycle=\"true\" cycle_time=\"1e-30\">",
       "animation 'start' EVENT 'light' cycle_time=1e-30 is outside 0.001..inf; 0.001 is used"},
  };
  for (const Case& c : cases) {
    std::string text = testing_support::ReadFile(testing_support::SourceDir() / "assets" / c.shipped);
    const size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.from;
    text.replace(at, std::string(c.from).size(), c.to);
    SCOPED_TRACE(c.to);
    const std::string file = "fuzz/extreme_" + std::to_string(&c - cases) + ".xml";
    Assets().Write("assets/" + file, text);
    testing_support::LogCapture log;
    Play(file);
    EXPECT_TRUE(log.Contains(file + ": "));
    EXPECT_TRUE(log.Contains(c.logged));
  }
}

TEST_F(ContentFuzz, DamagedParticleSystemsPlay) { SweepAnimations("particles/coin_rain.xml", 5106); }

// The spinner reads its frame list each time it is loaded: damaged rectangles (a width
// near the int limit once overflowed the frame's right edge) are held to the content range.
TEST_F(ContentFuzz, DamagedFrameListsPlay) {
  const fs::path list = Assets().Root() / "assets/anim/spinner_frames.xml";
  const std::string original = testing_support::ReadFile(list);
  std::vector<testing_support::TDamagedCopy> copies = testing_support::DamagedCopies(original, 5107, kCopiesPerDamage);
  copies.push_back({"extreme frame", "<sequence><img savedname=\"spinner\"/><framelist>"
                                     "<frame x=\"2147483647\" y=\"-2147483648\" w=\"2147483647\" h=\"-2147483648\"/>"
                                     "</framelist></sequence>"});
  for (const testing_support::TDamagedCopy& copy : copies) {
    SCOPED_TRACE(copy.what);
    testing_support::LogCapture quiet;
    fs::remove(list);
    std::ofstream(list, std::ios::binary) << copy.bytes;
    Play("effects/spinner.xml");
    if (copy.what == "extreme frame") {
      EXPECT_TRUE(quiet.Contains("frame x=2147483647 is outside"));
    }
  }
}
