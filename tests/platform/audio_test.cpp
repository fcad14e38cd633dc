/*
 * Drives the audio mixer through its public calls and measures what comes out. Tests built on the
 * fixture mix by hand: a stream's time moves on when MixSeconds pulls samples, so positions,
 * levels and slides can be compared with the seconds asked for. A stream that runs out during
 * mixing leaves an end event behind, and its callback runs later, inside AudioDeliverEndEvents.
 * The two AudioDevice tests open a real device under SDL's dummy driver instead, once with quick
 * pauses and once across a fork.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "tests/support/audio_probe.h"
#include "tests/support/ogg_fixture.h"
#include "tests/support/test_support.h"

using namespace testing_support;

namespace {

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override { AudioInit(); }
  void TearDown() override { AudioFree(); }

  // Writes the tone into the test's own folder and returns its path. The same name overwrites the
  // earlier file. A failed write is an EXPECT because gtest's ASSERT macros need a function that
  // returns void.
  std::string Tone(const std::string& name, TToneSpec spec = {}) {
    std::filesystem::path path = dir_.path() / name;
    EXPECT_TRUE(WriteOggTone(path, spec));
    return path.string();
  }

  // As a member it is built before SetUp calls AudioInit and destroyed after TearDown calls
  // AudioFree, so it covers the mixer's whole life in a test.
  testing_support::ManualMixing manualMixing_;
  TempDir dir_;
};

// What RecordEnd saw, reached through the user pointer of AudioChannelSetEndSync. The fields are
// plain and unlocked, which holds only because callbacks run on the thread that delivers them.
struct TEndRecord {
  int calls = 0;
  AudioStreamId stream = 0;
  std::thread::id thread;
};

void RecordEnd(AudioStreamId stream, void* user) {
  auto* record = static_cast<TEndRecord*>(user);
  ++record->calls;
  record->stream = stream;
  record->thread = std::this_thread::get_id();
}

// The output runs at 44100 Hz, so a file of another rate must be resampled. Taken sample for
// sample, the 48000 Hz tone would drop to about 184 crossings in half a second, and the 22050 Hz
// one would rise to about 400; both fall outside the tolerance of 6.
TEST_F(AudioTest, DecodesAnyRateAndChannelCountToTheOutputRate) {
  struct Case {
    int rate;
    int channels;
  } cases[] = {{44100, 2}, {22050, 1}, {48000, 2}, {32000, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.channels << " channels");
    TToneSpec spec;
    spec.seconds = 1.0;
    spec.rate = c.rate;
    spec.channels = c.channels;
    spec.frequency = 200;
    AudioStreamId stream = AudioStreamCreateFile(Tone("tone.ogg", spec));
    ASSERT_NE(stream, 0u);
    EXPECT_NEAR(AudioChannelLength(stream), 1.0, 0.01);
    AudioChannelPlay(stream, false);
    std::vector<float> out = MixSeconds(0.5);
    // 200 Hz for half a second crosses zero about 200 times when resampled right.
    EXPECT_NEAR(LeftZeroCrossings(out), 200, 6);
    EXPECT_GT(LeftRms(out), 0.1);
    AudioStreamFree(stream);
  }
}

TEST_F(AudioTest, MissingOrBrokenFileIsALoggedErrorAndAHarmlessZero) {
  LogCapture log;
  std::string garbage = dir_.Write("bad.ogg", "this is not an ogg file").string();
  for (const std::string& path : {(dir_.path() / "absent.ogg").string(), garbage}) {
    EXPECT_EQ(AudioStreamCreateFile(path), 0u);
  }
  // One error for each failed create, counted before the calls on stream 0 below.
  EXPECT_EQ(log.errors().size(), 2u);
  // Zero is what a failed create returns, so a caller may carry on with it unchecked: each call
  // here does nothing or gives a neutral answer.
  EXPECT_FALSE(AudioChannelPlay(0, true));
  AudioChannelSetVolume(0, 0.5f);
  AudioChannelSetEndSync(0, RecordEnd, nullptr);
  EXPECT_EQ(AudioChannelLength(0), 0.0);
  EXPECT_EQ(AudioChannelGetState(0), AudioChannelState::Stopped);
}

// The second argument of AudioChannelPlay chooses between going on (false) and restarting (true).
// The 0.1 s mixed during the pause does not count, so two played stretches of 0.1 s give 0.2.
TEST_F(AudioTest, PlayPauseStopAndRestartMoveThePosition) {
  AudioStreamId stream = AudioStreamCreateFile(Tone("tone.ogg"));
  AudioChannelPlay(stream, false);
  MixSeconds(0.1);
  double played = AudioChannelPosition(stream);
  EXPECT_NEAR(played, 0.1, 0.01);

  AudioChannelPause(stream);
  EXPECT_EQ(AudioChannelGetState(stream), AudioChannelState::Paused);
  EXPECT_EQ(LeftRms(MixSeconds(0.1)), 0.0);
  EXPECT_EQ(AudioChannelPosition(stream), played);

  AudioChannelPlay(stream, false);  // continues
  MixSeconds(0.1);
  EXPECT_NEAR(AudioChannelPosition(stream), 0.2, 0.01);

  AudioChannelStop(stream);
  EXPECT_EQ(AudioChannelGetState(stream), AudioChannelState::Stopped);
  AudioChannelPlay(stream, false);  // a stop keeps the position too
  EXPECT_NEAR(AudioChannelPosition(stream), 0.2, 0.01);

  AudioChannelPlay(stream, true);
  EXPECT_LT(AudioChannelPosition(stream), 0.01);
}

TEST_F(AudioTest, EndIsDeliveredOnceOnTheMainThread) {
  AudioStreamId stream = AudioStreamCreateFile(Tone("short.ogg", {.seconds = 0.2}));
  TEndRecord record;
  AudioChannelSetEndSync(stream, RecordEnd, &record);
  AudioChannelPlay(stream, false);

  // Mixing on a second thread stands for the device's audio thread. Half a second is more than the
  // 0.2 s tone, so the end falls inside it, and the join makes the record safe to read afterwards.
  std::thread audioThread([] { MixSeconds(0.5); });
  audioThread.join();
  EXPECT_EQ(record.calls, 0) << "nothing runs on the mixing thread";
  EXPECT_EQ(AudioChannelGetState(stream), AudioChannelState::Stopped);

  AudioDeliverEndEvents();
  EXPECT_EQ(record.calls, 1);
  EXPECT_EQ(record.stream, stream);
  EXPECT_EQ(record.thread, std::this_thread::get_id());

  // The first delivery used up the event, and a stopped stream makes no new one.
  MixSeconds(0.5);
  AudioDeliverEndEvents();
  EXPECT_EQ(record.calls, 1);

  // Played on without a restart, an ended stream goes on from its end: nothing more
  // sounds, and it ends again at once. A restart plays it from the beginning.
  AudioChannelPlay(stream, false);
  EXPECT_EQ(LeftRms(MixSeconds(0.1)), 0.0);
  AudioDeliverEndEvents();
  EXPECT_EQ(record.calls, 2);
  AudioChannelPlay(stream, true);
  EXPECT_GT(LeftRms(MixSeconds(0.1)), 0.1);
  MixSeconds(0.5);
  AudioDeliverEndEvents();
  EXPECT_EQ(record.calls, 3);
}

TEST_F(AudioTest, LoopingNeverEndsUntilTheFlagIsCleared) {
  AudioStreamId stream = AudioStreamCreateFile(Tone("short.ogg", {.seconds = 0.2}));
  TEndRecord record;
  AudioChannelSetEndSync(stream, RecordEnd, &record);
  AudioChannelSetLooping(stream, true);
  AudioChannelPlay(stream, false);

  // Five passes of the 0.2 s tone, without a single end event.
  std::vector<float> out = MixSeconds(1.0);
  AudioDeliverEndEvents();
  EXPECT_EQ(record.calls, 0);
  EXPECT_EQ(AudioChannelGetState(stream), AudioChannelState::Playing);
  // The loop is seamless: no silent stretch in the last half second.
  std::vector<float> tail(out.end() - 44100, out.end());
  // A sine of amplitude 0.25 has an RMS of about 0.177. Silence over a third of the tail would
  // pull it down to about 0.144, below the tolerance.
  EXPECT_NEAR(LeftRms(tail), 0.25 / std::sqrt(2.0), 0.03);

  // Cleared in mid-play: the pass under way runs out, and then the end is reported once.
  AudioChannelSetLooping(stream, false);
  MixSeconds(0.5);
  AudioDeliverEndEvents();
  EXPECT_EQ(record.calls, 1);
}

TEST_F(AudioTest, StaleEndsAreDropped) {
  std::string path = Tone("short.ogg", {.seconds = 0.1});
  TEndRecord freedRecord, replayedRecord;
  AudioStreamId freed = AudioStreamCreateFile(path);
  AudioStreamId replayed = AudioStreamCreateFile(path);
  AudioChannelSetEndSync(freed, RecordEnd, &freedRecord);
  AudioChannelSetEndSync(replayed, RecordEnd, &replayedRecord);
  AudioChannelPlay(freed, false);
  AudioChannelPlay(replayed, false);
  // Both 0.1 s tones end here, so two events are waiting when one stream is freed and the other
  // restarted.
  MixSeconds(0.3);

  AudioStreamFree(freed);
  AudioChannelPlay(replayed, true);  // the old end no longer describes this play
  AudioDeliverEndEvents();
  EXPECT_EQ(freedRecord.calls, 0);
  EXPECT_EQ(replayedRecord.calls, 0);
  EXPECT_EQ(AudioChannelGetState(replayed), AudioChannelState::Playing);
}

// How many of the process's descriptors are open on the file.
int OpenDescriptorsOn(const std::filesystem::path& path) {
  // The links in /proc/self/fd name resolved paths, so the path has to be resolved too before
  // comparing. The weak form also accepts a file that no longer exists.
  const std::filesystem::path file = std::filesystem::weakly_canonical(path);
  int count = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    // A descriptor can close between the listing and the read, the iterator's own among them. With
    // an error code such an entry yields an empty path and is passed over instead of throwing.
    std::error_code gone;
    if (std::filesystem::read_symlink(entry.path(), gone) == file) ++count;
  }
  return count;
}

TEST_F(AudioTest, AStreamHoldsItsFileOnlyWhileItPlays) {
  const std::string path = Tone("short.ogg", {.seconds = 0.3});
  std::vector<AudioStreamId> streams;
  // Sixteen streams share one file, so a descriptor held by each of them from creation would show
  // in the count.
  for (int i = 0; i < 16; ++i) streams.push_back(AudioStreamCreateFile(path));
  EXPECT_EQ(OpenDescriptorsOn(path), 0) << "made, not playing";
  EXPECT_NEAR(AudioChannelLength(streams[0]), 0.3, 0.01);

  AudioStreamId stream = streams[0];
  AudioChannelPlay(stream, false);
  EXPECT_EQ(OpenDescriptorsOn(path), 1);
  MixSeconds(0.1);
  AudioChannelPause(stream);
  EXPECT_EQ(OpenDescriptorsOn(path), 0) << "a pause closes the file";
  EXPECT_NEAR(AudioChannelPosition(stream), 0.1, 0.01);
  AudioChannelPlay(stream, false);
  EXPECT_EQ(OpenDescriptorsOn(path), 1);
  MixSeconds(0.05);
  AudioChannelStop(stream);
  EXPECT_EQ(OpenDescriptorsOn(path), 0);
  EXPECT_NEAR(AudioChannelPosition(stream), 0.15, 0.01);

  // Played on from where it stopped, to its end: the end closes the file even when
  // nobody listens for it, and a restart plays it from the beginning.
  AudioChannelPlay(stream, false);
  EXPECT_NEAR(AudioChannelPosition(stream), 0.15, 0.01);
  EXPECT_GT(LeftRms(MixSeconds(0.1)), 0.1);
  // 0.15 s already played, plus 0.1 and 0.3, passes the end of the 0.3 s tone.
  MixSeconds(0.3);
  AudioDeliverEndEvents();
  EXPECT_EQ(AudioChannelGetState(stream), AudioChannelState::Stopped);
  EXPECT_EQ(OpenDescriptorsOn(path), 0);
  EXPECT_NEAR(AudioChannelPosition(stream), 0.3, 0.01);
  AudioChannelPlay(stream, true);
  EXPECT_LT(AudioChannelPosition(stream), 0.01);
  EXPECT_GT(LeftRms(MixSeconds(0.1)), 0.1);

  // A file gone since the stream was made: the play is refused with a logged error.
  AudioChannelStop(stream);
  // streams[1] has never played, so its first play has to open the file, which is gone by then.
  std::filesystem::remove(path);
  LogCapture log;
  EXPECT_FALSE(AudioChannelPlay(streams[1], true));
  EXPECT_EQ(log.errors().size(), 1u);
  EXPECT_EQ(AudioChannelGetState(streams[1]), AudioChannelState::Stopped);
}

TEST_F(AudioTest, VolumeScalesTheMixAndSlidesOverTime) {
  std::string path = Tone("tone.ogg", {.seconds = 2.0});
  AudioStreamId stream = AudioStreamCreateFile(path);
  AudioChannelPlay(stream, false);
  // Later levels are divided by this one, so the checks do not depend on the tone's exact
  // amplitude.
  double full = LeftRms(MixSeconds(0.2));
  AudioChannelSetVolume(stream, 0.5f);
  EXPECT_NEAR(LeftRms(MixSeconds(0.2)) / full, 0.5, 0.02);
  AudioChannelSetVolume(stream, 0.0f);
  EXPECT_EQ(LeftRms(MixSeconds(0.1)), 0.0);

  // A slide from 0 to 1 over 200 ms, moved on by mixed time: after 0.1 s it is halfway, at 0.5,
  // and after 0.25 s it is over and rests at exactly 1.
  AudioChannelSetVolume(stream, 1.0f, 200);
  MixSeconds(0.1);
  EXPECT_NEAR(AudioChannelGetVolume(stream), 0.5f, 0.02f);
  MixSeconds(0.15);
  EXPECT_FLOAT_EQ(AudioChannelGetVolume(stream), 1.0f);

  // A second stream of the same file plays along with the first.
  AudioStreamId second = AudioStreamCreateFile(path);
  // Both streams restart together so that their waves line up and add to twice the level. Started
  // at different points they could partly cancel each other.
  AudioChannelPlay(stream, true);
  AudioChannelPlay(second, true);
  EXPECT_NEAR(LeftRms(MixSeconds(0.2)) / full, 2.0, 0.05);
}

TEST_F(AudioTest, GlobalPauseSilencesAndHoldsEveryStream) {
  AudioStreamId stream = AudioStreamCreateFile(Tone("tone.ogg"));
  AudioChannelPlay(stream, false);
  MixSeconds(0.1);
  double position = AudioChannelPosition(stream);
  AudioPause();
  EXPECT_TRUE(AudioPaused());
  EXPECT_EQ(LeftRms(MixSeconds(0.1)), 0.0);
  // Compared exactly: a paused mixer must not move a position even by one sample.
  EXPECT_EQ(AudioChannelPosition(stream), position);
  AudioStart();
  EXPECT_GT(LeftRms(MixSeconds(0.1)), 0.1);
  EXPECT_EQ(AudioChannelGetState(stream), AudioChannelState::Playing);
}

TEST(AudioDevice, OpensPlaysPausesAndClosesUnderTheDummyDriver) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TempDir dir;
  ASSERT_TRUE(WriteOggTone(dir.path() / "tone.ogg", {}));
  // Manual mixing is switched off so that the device is opened and pulls the sound itself.
  AudioSetManualMixing(false);
  AudioInit();
  ASSERT_TRUE(AudioDeviceOpen());
  AudioStreamId stream = AudioStreamCreateFile((dir.path() / "tone.ogg").string());
  AudioChannelPlay(stream, false);
  for (int i = 0; i < 20; ++i) {
    AudioPause();
    AudioStart();
  }
  AudioFree();
  // The stream was not freed by the test, so a count of zero shows that AudioFree lets go of the
  // remaining ones.
  EXPECT_FALSE(AudioDeviceOpen());
  EXPECT_EQ(AudioStreamCount(), 0);
}

// A fork copies only the thread that calls it: a child forked while the device was still
// closing once waited for ever for a closing thread it did not have.
TEST(AudioDevice, AChildForkedAsTheDeviceClosesOpensOneOfItsOwn) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioInit();
  ASSERT_TRUE(AudioDeviceOpen());
  AudioFree();
  const pid_t child = fork();
  if (child == 0) {
    AudioInit();
    const bool opened = AudioDeviceOpen();
    AudioFree();
    // _exit skips the exit handlers and buffered output the child inherited from the test program.
    _exit(opened ? 0 : 1);
  }
  int status = 0;
  bool ended = false;
  // 400 polls of 50 ms give the child about 20 seconds. A plain waitpid would hang the whole run
  // if the child hung.
  for (int waited = 0; waited < 20 * 20 && !ended; ++waited) {
    ended = waitpid(child, &status, WNOHANG) == child;
    if (!ended) usleep(50 * 1000);
  }
  if (!ended) {
    // The killed child is still waited for, so that no zombie stays behind.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    FAIL() << "the child did not end";
  }
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
