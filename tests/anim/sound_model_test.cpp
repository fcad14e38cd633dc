#include "anim/models/sound_model.h"

#include <gtest/gtest.h>

#include "anim/core/animator.h"
#include "engine/assets/asset_manager.h"
#include "engine/sound/music_player.h"
#include "engine/xml/xml_node.h"
#include "platform/audio/audio.h"
#include "tests/anim/readback_fixture.h"
#include "tests/support/audio_probe.h"
#include "tests/support/ogg_fixture.h"

namespace {

using testing_support::LeftRms;
using testing_support::MixSeconds;

// A 0.25-second tone as "assets/beep.ogg" and a sound model of it, loaded with a state.
class SoundModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing_support::TToneSpec tone;
    tone.seconds = 0.25;
    ASSERT_TRUE(testing_support::WriteOggTone(folder_.Root() / "assets" / "beep.ogg", tone));
  }

  std::unique_ptr<CSoundModel> Load(const char* state, const char* file = "beep") {
    TXmlNode node("MODEL");
    node.SetAttribute("state", state);
    node.SetAttribute("file", file);
    auto model = std::make_unique<CSoundModel>(&animator_, "snd");
    model->Load(node);
    return model;
  }

  // One frame: the mixer's share, the end notifications, then the model's update.
  std::vector<float> Frame(CSoundModel& model, double seconds) {
    std::vector<float> mixed = MixSeconds(seconds);
    AudioDeliverEndEvents();
    model.Update(static_cast<float>(seconds));
    return mixed;
  }

  anim_test::AssetFolder folder_;
  CAnimator animator_;
};

}  // namespace

TEST_F(SoundModelTest, PlaysOnceAndFallsBackToStop) {
  auto model = Load("1.9");  // the integer part
  ASSERT_NE(model->Handle(), nullptr);
  EXPECT_EQ(model->state.GetValue(), 1.0f);
  EXPECT_EQ(model->Handle()->GetKind(), TSoundHandle::kEffect);
  EXPECT_EQ(model->GetTypeName(), "CAnimModel");  // a sound has no type name of its own
  model->Update(0);
  EXPECT_TRUE(model->Handle()->IsPlaying());
  EXPECT_GT(LeftRms(Frame(*model, 0.1)), 0.05);
  Frame(*model, 0.3);  // past the end
  EXPECT_EQ(model->state.GetValue(), 0.0f);
  EXPECT_FALSE(model->Handle()->IsPlaying());
  EXPECT_LT(LeftRms(Frame(*model, 0.1)), 1e-4);
}

TEST_F(SoundModelTest, LoopsUntilTheStateStopsIt) {
  auto model = Load("4");
  model->Update(0);
  for (int i = 0; i < 4; ++i) EXPECT_GT(LeftRms(Frame(*model, 0.1)), 0.05) << i;  // 0.4 s of a 0.25 s tone
  EXPECT_EQ(model->state.GetValue(), 4.0f);
  EXPECT_TRUE(model->Handle()->IsLooping());

  model->state.SetValue(0);
  model->Update(0);
  EXPECT_FALSE(model->Handle()->IsPlaying());
  EXPECT_FALSE(model->Handle()->IsLooping());
  EXPECT_LT(LeftRms(Frame(*model, 0.1)), 1e-4);
}

TEST_F(SoundModelTest, PauseThenPlayStartsOverAndStopLeavesAPauseAlone) {
  auto model = Load("1");
  model->Update(0);
  Frame(*model, 0.15);
  model->state.SetValue(2);
  model->Update(0);
  EXPECT_EQ(model->Handle()->GetState(), TSoundHandle::kPaused);
  EXPECT_LT(LeftRms(Frame(*model, 0.05)), 1e-4);

  model->state.SetValue(0);  // a paused sound is not stopped
  model->Update(0);
  EXPECT_EQ(model->Handle()->GetState(), TSoundHandle::kPaused);

  model->state.SetValue(1);  // from the beginning: a whole 0.25 s is left to hear
  model->Update(0);
  EXPECT_LT(AudioChannelPosition(model->Handle()->GetStream()), 0.01);
  EXPECT_GT(LeftRms(Frame(*model, 0.2)), 0.05);
  EXPECT_EQ(model->state.GetValue(), 1.0f);

  model->state.SetValue(3);  // not a state: nothing changes
  model->Update(0);
  EXPECT_TRUE(model->Handle()->IsPlaying());
}

TEST_F(SoundModelTest, AFileThatIsNoSoundLeavesNoHandle) {
  testing_support::LogCapture log;
  auto model = Load("1", "no_such_sound");
  EXPECT_EQ(model->Handle(), nullptr);
  model->Update(0);
  EXPECT_EQ(model->state.GetValue(), 1.0f);

  model->SetSound("beep");  // the way effects use it
  ASSERT_NE(model->Handle(), nullptr);
  model->Update(0);
  EXPECT_TRUE(model->Handle()->IsPlaying());
}
