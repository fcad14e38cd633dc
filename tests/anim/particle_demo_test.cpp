// The demo particle files under assets/particles/, played on the offscreen device. Each
// leaves a picture in the build folder for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "anim/core/animator.h"
#include "anim/core/handle.h"
#include "anim/particles/particle_models.h"
#include "engine/assets/image_file.h"
#include "tests/anim/particle_fixtures.h"
#include "tests/anim/readback_fixture.h"

namespace {

constexpr uint32_t kBackground = 0xFF202020u;

class ParticleDemoTest : public anim_test::ReadbackTest {
 protected:
  // The repository's own assets; the fixture's folder puts the working folder back.
  void SetUp() override {
    ReadbackTest::SetUp();
    if (IsSkipped()) return;
    std::filesystem::current_path(testing_support::SourceDir());
    clock_ = std::make_unique<particle_test::FakeClock>();
  }
  void TearDown() override {
    clock_.reset();
    animator_.reset();
    ReadbackTest::TearDown();
  }

  CAnimator& Load(const std::string& file) {
    animator_ = std::make_unique<CAnimator>();
    animator_->Load(file, false);
    return *animator_;
  }

  // Frames at 60 per second, the wall clock moving with them.
  void Run(float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0f + 0.5f); ++frame) {
      clock_->Advance(frame % 3 == 0 ? 16 : 17);
      animator_->Update(1.0f / 60.0f);
    }
  }

  // Draws the animator over the background, saves the picture under the name and
  // returns how many pixels differ from the background.
  int Snapshot(const std::string& name) {
    const std::vector<uint32_t> pixels = DrawInto(1024, 768, [&] {
      Device().Clear(kBackground);
      animator_->Draw();
    });
    TImage image;
    image.width = 1024;
    image.height = 768;
    image.rgba.resize(pixels.size() * 4);
    int changed = 0;
    for (size_t i = 0; i < pixels.size(); ++i) {
      const uint32_t c = pixels[i];
      changed += c != kBackground ? 1 : 0;
      image.rgba[i * 4 + 0] = static_cast<uint8_t>(c >> 16);
      image.rgba[i * 4 + 1] = static_cast<uint8_t>(c >> 8);
      image.rgba[i * 4 + 2] = static_cast<uint8_t>(c);
      image.rgba[i * 4 + 3] = 255;
    }
    WritePngFile((testing_support::BuildDir() / ("particles_" + name + ".png")).string(), image);
    return changed;
  }

  int Count(const char* model) const {
    auto* system = CastByTag<IParticleSystem>(animator_->GetModel(model));
    EXPECT_NE(system, nullptr) << model;
    return system ? system->GetParticleCount() : -1;
  }

  // Live particles of all the animator's particle systems.
  int CountAll() const {
    int live = 0;
    for (CHandle* model : animator_->Models())
      if (auto* system = CastByTag<IParticleSystem>(model)) live += system->GetParticleCount();
    return live;
  }

  std::unique_ptr<CAnimator> animator_;

 private:
  std::unique_ptr<particle_test::FakeClock> clock_;
};

}  // namespace

TEST_F(ParticleDemoTest, SparkleBurst) {
  CAnimator& animator = Load("particles/sparkle_burst.xml");
  Run(0.5f);
  EXPECT_EQ(Count("sparkle"), 0);  // nothing before the burst
  animator.SetAnimation("burst");
  Run(0.3f);
  EXPECT_EQ(Count("sparkle"), 90);
  EXPECT_GT(Snapshot("sparkle_burst"), 2000);
  Run(1.5f);
  EXPECT_EQ(Count("sparkle"), 0);  // one burst only
}

TEST_F(ParticleDemoTest, SmokeTrail) {
  CAnimator& animator = Load("particles/smoke_trail.xml");
  animator.SetAnimation("fly");
  Run(3.0f);
  EXPECT_GT(Count("smoke"), 30);
  EXPECT_GT(Snapshot("smoke_trail"), 20000);
}

TEST_F(ParticleDemoTest, CoinsRaining) {
  Load("particles/coin_rain.xml");
  Run(4.0f);
  EXPECT_GE(Count("coins"), 45);
  EXPECT_GT(Snapshot("coin_rain"), 10000);
}

TEST_F(ParticleDemoTest, PictureBreakingIntoShards) {
  Load("particles/shatter.xml");
  auto* shards = CastByTag<CBreakParticleSystem>(animator_->GetModel("shards"));
  ASSERT_NE(shards, nullptr);
  ASSERT_TRUE(shards->GetTexture().IsSet());
  // What the breaking effect does: the whole picture, centred on the screen.
  BreakParticleCreator& creator = shards->GetCreator();
  creator.texture = shards->GetTexture();
  creator.uLeft = creator.vTop = 0;
  creator.uWidth = creator.vHeight = 1;
  creator.w = static_cast<float>(creator.texture->GetWidth());
  creator.h = static_cast<float>(creator.texture->GetHeight());
  creator.x = 512 - creator.w / 2;
  creator.y = 384 - creator.h / 2;
  shards->SetMaxParticles(2 * creator.netX * creator.netY);
  Run(1.0f / 60.0f);
  EXPECT_EQ(Count("shards"), 48);
  EXPECT_GT(Snapshot("shatter_start"), 128 * 96 - 200);  // still whole
  Run(0.4f);
  EXPECT_GT(Snapshot("shatter_flying"), 5000);
  Run(2.0f);
  EXPECT_EQ(Count("shards"), 0);
  EXPECT_EQ(Snapshot("shatter_end"), 0);
}

namespace {

// The width of the widest quad a quad system wrote in its last step.
template <class System>
float WidestQuad(CHandle* model) {
  auto* system = CastByTag<System>(model);
  if (!system) return -1.0f;
  float widest = 0.0f;
  const TVertex* v = system->Vertices();
  for (int quad = 0; quad + 6 <= system->GetVertexCount(); quad += 6) {
    const auto [left, right] = std::minmax({v[quad].x, v[quad + 1].x, v[quad + 2].x, v[quad + 5].x});
    widest = std::max(widest, right - left);
  }
  return widest;
}

}  // namespace

// A quad particle system sizes its quads by its SIZE curve, and a missing curve makes
// every quad a point: each such system of the game's effects must draw quads you see.
TEST_F(ParticleDemoTest, EveryEffectParticleDrawsAVisibleQuad) {
  int systems = 0;
  for (const char* folder : {"effects", "particles", "scripts"}) {
    for (const auto& entry : std::filesystem::directory_iterator(testing_support::SourceDir() / "assets" / folder)) {
      if (entry.path().extension() != ".xml") continue;
      const std::string file = std::string(folder) + "/" + entry.path().filename().string();
      CAnimator& animator = Load(file);
      std::vector<CHandle*> quadSystems;
      for (CHandle* model : animator.Models()) {
        if (auto* plain = CastByTag<CParticleSystem>(model))
          plain->SetEmission(static_cast<float>(plain->Records().size()));
        else if (auto* heart = CastByTag<CParticleSystemHeart>(model))
          heart->SetEmission(static_cast<float>(heart->Records().size()));
        else if (auto* turning = CastByTag<CParticleSystemAngle>(model))
          turning->SetEmission(static_cast<float>(turning->Records().size()));
        else
          continue;
        quadSystems.push_back(model);
      }
      if (quadSystems.empty()) continue;
      Run(0.1f);
      for (CHandle* model : quadSystems) {
        ++systems;
        const float widest = std::max({WidestQuad<CParticleSystem>(model), WidestQuad<CParticleSystemHeart>(model),
                                       WidestQuad<CParticleSystemAngle>(model)});
        EXPECT_GT(widest, 1.0f) << file << ": particle system '" << model->GetName() << "' draws no visible quad";
      }
    }
  }
  EXPECT_GT(systems, 20);
}

// The quest's hint marker: a press must put tomato sparks on the screen within a frame
// or two; it emits for five seconds, and its last sparks are gone a lifetime after that.
TEST_F(ParticleDemoTest, QuestHintMarkerShowsSparks) {
  CAnimator& animator = Load("effects/quest_hint.xml");
  auto* pos = AsVectorHandle(animator.GetHandle("pos.h"));
  ASSERT_NE(pos, nullptr);
  pos->SetValue(TVec2(512.0f, 384.0f));
  animator.SetAnimation("go");
  Run(2.0f / 60.0f);
  EXPECT_GT(CountAll(), 30);
  EXPECT_GT(Snapshot("quest_hint_start"), 500);
  Run(0.3f);
  EXPECT_GT(Snapshot("quest_hint_burst"), 1500);
  Run(4.0f);
  EXPECT_GT(CountAll(), 30) << "still bursting before its five seconds end";
  Run(2.0f);
  EXPECT_EQ(CountAll(), 0);
  EXPECT_EQ(Snapshot("quest_hint_end"), 0);
}

// The marker draws the eye to a thing without hiding it: over its whole burst the
// middle of the marked point stays clear of sparks.
TEST_F(ParticleDemoTest, QuestHintMarkerLeavesTheMarkedThingsMiddleClear) {
  constexpr int kX = 512, kY = 384, kHalf = 20;
  CAnimator& animator = Load("effects/quest_hint.xml");
  auto* pos = AsVectorHandle(animator.GetHandle("pos.h"));
  ASSERT_NE(pos, nullptr);
  pos->SetValue(TVec2(static_cast<float>(kX), static_cast<float>(kY)));
  animator.SetAnimation("go");
  int worst = 0;
  float worstAt = 0.0f;
  for (int step = 1; step <= 20; ++step) {
    Run(0.25f);
    const std::vector<uint32_t> pixels = DrawInto(1024, 768, [&] {
      Device().Clear(kBackground);
      animator_->Draw();
    });
    int covered = 0;
    for (int y = kY - kHalf; y < kY + kHalf; ++y)
      for (int x = kX - kHalf; x < kX + kHalf; ++x) covered += pixels[y * 1024 + x] != kBackground ? 1 : 0;
    if (covered > worst) {
      worst = covered;
      worstAt = step * 0.25f;
    }
  }
  EXPECT_EQ(worst, 0) << "sparks cover " << worst << " of the middle's " << 4 * kHalf * kHalf << " pixels at "
                      << worstAt << " s";
}
