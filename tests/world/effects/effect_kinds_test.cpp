// The effect kinds built so far: the script-mover finishing rule, sounds played as
// effects, particle bursts, and combinator binding by name.

#include <gtest/gtest.h>

#include "anim/models/common_handle.h"
#include "anim/models/sound_model.h"
#include "game/world/effects/bind_named_handle.h"
#include "game/world/effects/particle_effect.h"
#include "game/world/effects/play_snd_effect.h"
#include "game/world/movers/script_mover.h"
#include "platform/audio/audio.h"
#include "tests/anim/readback_fixture.h"
#include "tests/anim/xml_text.h"
#include "tests/support/audio_probe.h"
#include "tests/support/ogg_fixture.h"

namespace {

class EffectKinds : public ::testing::Test {
 protected:
  anim_test::AssetFolder assets_;
  // One frame: the audio thread's share mixed, end notices delivered, the effect updated.
  void Frame(CBaseEffect& effect, float dt = 0.05f) {
    testing_support::MixSeconds(dt);
    AudioDeliverEndEvents();
    effect.Update(dt);
  }
};

}  // namespace

TEST_F(EffectKinds, ScriptMoverFinishesOnceItsAnimationHasStopped) {
  assets_.Write("assets/effects/mover.xml", R"(<ANIMATOR>
  <MODEL type="float" id="clock" value="0"/>
  <ANIMATION name="start" active_func="tick">
    <FUNC type="1d" name="tick" handle="clock"><POINT t="0" val="0"/><POINT t="0.3" val="1"/></FUNC>
  </ANIMATION>
</ANIMATOR>)");
  CScriptMover mover(nullptr, "effects/mover.xml", "start");
  mover.Start();
  int frames = 0;
  while (!mover.IsFinished() && frames < 100) {
    mover.Update(0.1f);
    ++frames;
  }
  EXPECT_EQ(frames, 4);  // Start rewound it; the function ends once past its last key, 0.3 s

  CScriptMover idle(nullptr, "effects/mover.xml", "none");  // no current animation
  for (int i = 0; i < 20; ++i) idle.Update(0.1f);
  EXPECT_FALSE(idle.IsFinished());
}

TEST_F(EffectKinds, PlayOnceSoundFinishesWhenItEndsALoopDoesNot) {
  testing_support::TToneSpec tone;
  tone.seconds = 0.2;
  ASSERT_TRUE(testing_support::WriteOggTone(assets_.Root() / "assets/sounds/ding.ogg", tone));
  CPlaySndEffect once("sounds/ding", false);
  CPlaySndEffect loop("sounds/ding", true);
  ASSERT_NE(once.GetSoundModel()->Handle(), nullptr);
  for (int i = 0; i < 30 && !once.IsFinished(); ++i) {
    Frame(once);
    loop.Update(0.05f);
  }
  EXPECT_TRUE(once.IsFinished());
  EXPECT_FALSE(loop.IsFinished());
  EXPECT_EQ(loop.GetSoundModel()->state.GetValue(), 4.0f);
}

// A play-once sound that cannot play finishes at once; a loop is ended by its owner.
TEST_F(EffectKinds, ASoundThatCannotPlayFinishesAtOnceUnlessItLoops) {
  CPlaySndEffect missing("sounds/nothing_here", false);
  CPlaySndEffect missingLoop("sounds/nothing_here", true);
  missing.Update(0.05f);
  missingLoop.Update(0.05f);
  EXPECT_TRUE(missing.IsFinished());
  EXPECT_FALSE(missingLoop.IsFinished());
}

// Mends: a burst whose emission had stopped never ended.
TEST_F(EffectKinds, ABurstLivesAtLeastASecond) {
  assets_.Write("assets/effects/burst.xml",
                R"(<ANIMATOR><MODEL type="float" id="x" value="0"/><ANIMATION name="start"/></ANIMATOR>)");
  assets_.Write("assets/effects/endless.xml",
                R"(<ANIMATOR><MODEL type="part_system" id="main_part_sys" max_particle="1" emission="1"/>
                   <ANIMATION name="start"/></ANIMATOR>)");
  CParticleEffect burst(nullptr, "effects/burst.xml", 10.0f, 20.0f, 40.0f, 30.0f);
  CParticleEffect endless(static_cast<TTexturePool*>(nullptr), "effects/endless.xml");
  float t = 0.0f;
  while (!burst.IsFinished() && t < 5.0f) {
    burst.Update(0.1f);
    endless.Update(0.1f);
    t += 0.1f;
  }
  EXPECT_GT(burst.GetAge(), 1.0f);
  EXPECT_LT(burst.GetAge(), 1.25f);
  EXPECT_FALSE(endless.IsFinished());  // still emitting: its owner ends it
}

TEST_F(EffectKinds, BindNamedHandleBindsOnlyTheCombinatorsOwnKind) {
  CAnimator animator;
  anim_test::LoadAnimatorText(animator, R"(<ANIMATOR>
    <MODEL type="float" id="level" value="0"/>
    <MODEL type="vector" id="spot" x="0" y="0"/>
  </ANIMATOR>)");
  auto* pos = new CCommonVectorHandle(&animator, "pos");
  animator.Models().push_back(pos);
  testing_support::LogCapture log;
  EXPECT_TRUE(BindNamedHandle<CVectorHandle>(*pos, "spot"));
  EXPECT_FALSE(BindNamedHandle<CVectorHandle>(*pos, "level"));
  EXPECT_TRUE(log.Contains("another kind"));
  pos->h.SetValue(TVec2(3, 4));
  pos->Update(0.0f);
  EXPECT_EQ(animator.GetHandleVector("spot"), TVec2(3, 4));
  EXPECT_EQ(animator.GetHandleFloat("level"), 0.0f);
}
