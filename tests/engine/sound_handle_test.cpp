#include <gtest/gtest.h>

#include <thread>

#include "engine/assets/texture_pool.h"
#include "engine/sound/play_sound.h"
#include "tests/engine/sound_fixture.h"

using sound_fixture::SoundTree;
using testing_support::LeftRms;
using testing_support::LogCapture;

namespace {

struct TEndCounter : ICallBack {
  void Call() override {
    ++calls;
    thread = std::this_thread::get_id();
  }
  int calls = 0;
  std::thread::id thread;
};

std::unique_ptr<TSoundHandle> Request(const std::string& name) {
  return GetAssetManager()->GetGlobalPool()->GetSound(name);
}

}  // namespace

// Each row runs a sequence on a fresh handle: P play, R resume, A pause, S stop, and
// M mixes a tenth of a second. The position tells a restart from a continuation.
TEST(SoundHandle, StateTable) {
  SoundTree tree;
  tree.Tone("sounds/tone", 1.0);
  struct Case {
    const char* steps;
    TSoundHandle::State state;
    AudioChannelState mixer;
    double position;
  } cases[] = {
      {"", TSoundHandle::kStopped, AudioChannelState::Stopped, 0.0},
      {"PM", TSoundHandle::kPlaying, AudioChannelState::Playing, 0.1},
      {"PMPM", TSoundHandle::kPlaying, AudioChannelState::Playing, 0.2},    // playing: a second play is nothing
      {"PMAM", TSoundHandle::kPaused, AudioChannelState::Paused, 0.1},
      {"PMAMRM", TSoundHandle::kPlaying, AudioChannelState::Playing, 0.2},  // resume continues
      {"PMAMPM", TSoundHandle::kPlaying, AudioChannelState::Playing, 0.1},  // play restarts
      {"PMSM", TSoundHandle::kStopped, AudioChannelState::Stopped, 0.1},
      {"PMSMPM", TSoundHandle::kPlaying, AudioChannelState::Playing, 0.1},
      {"PMSMRM", TSoundHandle::kPlaying, AudioChannelState::Playing, 0.2},  // resume after stop continues too
      {"RM", TSoundHandle::kPlaying, AudioChannelState::Playing, 0.1},
      {"PMSSAA", TSoundHandle::kPaused, AudioChannelState::Stopped, 0.1},   // pausing a stopped stream keeps it still
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    std::unique_ptr<TSoundHandle> handle = Request("sounds/tone");
    ASSERT_TRUE(handle->HasStream());
    for (const char* step = c.steps; *step; ++step) {
      switch (*step) {
        case 'P': handle->Play(); break;
        case 'R': handle->Resume(); break;
        case 'A': handle->Pause(); break;
        case 'S': handle->Stop(); break;
        case 'M': testing_support::MixSeconds(0.1); break;
      }
    }
    EXPECT_EQ(handle->GetState(), c.state);
    EXPECT_EQ(handle->IsPlaying(), c.state == TSoundHandle::kPlaying);
    EXPECT_EQ(AudioChannelGetState(handle->GetStream()), c.mixer);
    EXPECT_NEAR(AudioChannelPosition(handle->GetStream()), c.position, 0.01);
  }
}

// Mends: a handle without an end call-back stayed "playing" for ever.
TEST(SoundHandle, EndsOnceOnTheMainThreadAndNeverWhileLooping) {
  SoundTree tree;
  tree.Tone("sounds/short", 0.1);
  std::unique_ptr<TSoundHandle> handle = Request("sounds/short");
  EXPECT_NEAR(handle->GetLength(), 0.1, 0.005);
  TEndCounter counter;
  handle->SetEndCallback(&counter);

  handle->SetLooping(true);
  handle->Play();
  for (int frame = 0; frame < 6; ++frame) tree.Frame();  // 0.3 s: three times round
  EXPECT_EQ(counter.calls, 0);
  EXPECT_TRUE(handle->IsPlaying());
  EXPECT_GT(LeftRms(testing_support::MixSeconds(0.05)), 0.1);

  // Looping switched off during play: the stream ends at its next end.
  handle->SetLooping(false);
  EXPECT_FALSE(handle->IsLooping());
  EXPECT_FALSE(AudioChannelLooping(handle->GetStream()));
  testing_support::MixSeconds(0.2);
  EXPECT_EQ(counter.calls, 0);  // the mixer only queues it
  tree.Frame();
  EXPECT_EQ(counter.calls, 1);
  EXPECT_EQ(counter.thread, std::this_thread::get_id());
  EXPECT_EQ(handle->GetState(), TSoundHandle::kStopped);
  tree.Frame();
  EXPECT_EQ(counter.calls, 1);

  // An end still queued when its handle is released is dropped.
  handle->Play();
  testing_support::MixSeconds(0.2);
  handle.reset();
  tree.Frame();
  EXPECT_EQ(counter.calls, 1);
}

// The volume of a handle follows the music player's settings of its kind and reaches
// playing and paused handles at the next frame; SetVolume overrides until then.
TEST(SoundHandle, VolumeAndMuteReachTheMixedSamples) {
  SoundTree tree;
  tree.Tone("sounds/tone", 2.0);
  CMusicPlayer& player = tree.Player("<FILELIST/>");
  std::unique_ptr<TSoundHandle> effect = Request("sounds/tone");
  effect->Play();
  const double full = LeftRms(tree.Frame());
  ASSERT_GT(full, 0.1);

  struct Case {
    TSoundHandle::Kind kind;
    float music, sfx;
    bool mute;
    float expected;
  } cases[] = {
      {TSoundHandle::kEffect, 1.0f, 0.5f, false, 0.5f},
      {TSoundHandle::kEffect, 0.25f, 1.0f, false, 1.0f},
      {TSoundHandle::kMusic, 0.25f, 1.0f, false, 0.25f},
      {TSoundHandle::kMusic, 1.0f, 1.0f, true, 0.0f},
      {TSoundHandle::kEffect, 1.0f, 1.0f, true, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " music " << c.music << " sfx " << c.sfx
                                    << " mute " << c.mute);
    player.musicVolume = c.music;
    player.sfxVolume = c.sfx;
    player.mute = c.mute;
    effect->SetKind(c.kind);
    tree.Frame();  // the tick applies the settings
    EXPECT_FLOAT_EQ(effect->GetVolume(), c.expected);
    EXPECT_NEAR(LeftRms(tree.Frame()), full * c.expected, 0.02);
  }

  // Muted, a new handle starts silent; SetVolume ignores kind and mute until a tick.
  std::unique_ptr<TSoundHandle> fresh = Request("sounds/tone");
  EXPECT_EQ(fresh->GetVolume(), 0.0f);
  effect->SetVolume(0.5f);
  EXPECT_NEAR(LeftRms(testing_support::MixSeconds(0.05)), full * 0.5, 0.02);
  tree.Frame();
  EXPECT_EQ(effect->GetVolume(), 0.0f);

  // A stopped handle keeps its volume; a paused one follows the settings.
  player.mute = false;
  fresh->Play();
  fresh->Pause();
  effect->Stop();
  tree.Frame();
  EXPECT_EQ(fresh->GetVolume(), 1.0f);
  EXPECT_EQ(effect->GetVolume(), 0.0f);
}

TEST(SoundHandle, TwoHandlesOfOneSoundPlayAtOnce) {
  SoundTree tree;
  tree.Tone("sounds/tone", 1.0);
  std::unique_ptr<TSoundHandle> first = Request("sounds/tone");
  std::unique_ptr<TSoundHandle> second = Request("sounds/tone.ogg");
  EXPECT_EQ(first->Get(), second->Get());
  EXPECT_EQ(first->Get()->GetName(), "assets/sounds/tone.ogg");
  EXPECT_EQ(first->Get()->Handles().size(), 2u);
  EXPECT_EQ(GetAssetManager()->GetGlobalPool()->Size(), 1u);
  EXPECT_NE(first->GetStream(), second->GetStream());

  first->Play();
  const double one = LeftRms(tree.Frame());
  second->Play();
  first->Play();  // playing: goes on, so the two stay a frame apart
  const double two = LeftRms(tree.Frame());
  EXPECT_GT(two, one * 1.3);
  EXPECT_EQ(AudioChannelGetState(first->GetStream()), AudioChannelState::Playing);
  EXPECT_EQ(AudioChannelGetState(second->GetStream()), AudioChannelState::Playing);

  // Releasing a handle frees its stream; the sound goes with the last one.
  const int streams = AudioStreamCount();
  first.reset();
  EXPECT_EQ(AudioStreamCount(), streams - 1);
  tree.Frame();
  EXPECT_EQ(GetAssetManager()->GetGlobalPool()->Size(), 1u);
  EXPECT_EQ(second->Get()->Handles().size(), 1u);
  second.reset();
  tree.Frame();
  EXPECT_EQ(GetAssetManager()->GetGlobalPool()->Size(), 0u);
}

TEST(SoundHandle, OutlivesItsSound) {
  SoundTree tree;
  tree.Tone("sounds/tone", 1.0);
  auto pool = std::make_unique<TTexturePool>();
  std::unique_ptr<TSoundHandle> handle = pool->GetSound("sounds/tone");
  handle->Play();
  pool.reset();
  EXPECT_TRUE(handle->IsNull());
  EXPECT_GT(LeftRms(tree.Frame()), 0.1);  // the stream is the handle's own
  handle->Stop();
  handle->ReapplyVolume();
  handle.reset();
  EXPECT_EQ(AudioStreamCount(), 0);
}

TEST(SoundHandle, MissingOrBrokenFileIsALoggedErrorAndASilentHandle) {
  SoundTree tree;
  tree.Write("assets/sounds/broken.ogg", "not a sound");
  for (const char* name : {"sounds/absent", "sounds/broken"}) {
    SCOPED_TRACE(name);
    LogCapture log;
    std::unique_ptr<TSoundHandle> handle = Request(name);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_FALSE(handle->HasStream());
    EXPECT_EQ(handle->GetLength(), 0.0);
    TEndCounter counter;
    handle->SetEndCallback(&counter);
    handle->SetLooping(true);
    handle->Play();
    EXPECT_TRUE(handle->IsPlaying());
    EXPECT_EQ(LeftRms(tree.Frame()), 0.0);
    handle->Pause();
    EXPECT_EQ(handle->GetState(), TSoundHandle::kPaused);
    EXPECT_EQ(counter.calls, 0);
  }
}

TEST(SoundHandle, OneShotSoundsPlayAtOnce) {
  SoundTree tree;
  tree.Tone("sounds/click", 0.2);
  std::unique_ptr<TSoundHandle> handle = PlayOneShotSound("sounds/click");
  ASSERT_NE(handle, nullptr);
  EXPECT_TRUE(handle->IsPlaying());
  EXPECT_GT(LeftRms(tree.Frame()), 0.1);
  // Nobody waits for its end, yet it is stopped after it and plays again.
  tree.Frame(0.2);
  EXPECT_FALSE(handle->IsPlaying());
  handle->Play();
  EXPECT_GT(LeftRms(tree.Frame()), 0.1);

  LogCapture log;
  EXPECT_EQ(PlayOneShotSound("../outside"), nullptr);
  EXPECT_EQ(log.errors().size(), 1u);
}

// Losing the foreground pauses all output; it goes on where it stopped.
TEST(SoundHandle, GlobalPauseSilencesEveryStream) {
  SoundTree tree;
  tree.Tone("sounds/tone", 1.0);
  std::unique_ptr<TSoundHandle> handle = PlayOneShotSound("sounds/tone");
  tree.Frame(0.1);
  tree.Manager().PauseAudio();
  EXPECT_EQ(LeftRms(tree.Frame(0.2)), 0.0);
  EXPECT_TRUE(handle->IsPlaying());
  tree.Manager().ResumeAudio();
  EXPECT_GT(LeftRms(tree.Frame(0.1)), 0.1);
  EXPECT_NEAR(AudioChannelPosition(handle->GetStream()), 0.2, 0.01);
}
