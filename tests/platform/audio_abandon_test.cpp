// The mixer after a fatal fault. Abandoning is for good, so each case runs in a child.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/audio/audio.h"
#include "tests/support/audio_probe.h"
#include "tests/support/ogg_fixture.h"
#include "tests/support/test_support.h"

using namespace testing_support;

TEST(AudioAbandon, LeavesStreamsAloneAndPlaysSilence) {
  TempDir dir;
  const std::filesystem::path tone = dir.path() / "tone.ogg";
  ASSERT_TRUE(WriteOggTone(tone, TToneSpec{}));
  pid_t child = fork();
  if (child == 0) {
    AudioSetManualMixing(true);
    AudioInit();
    AudioStreamId stream = AudioStreamCreateFile(tone.string());
    AudioChannelPlay(stream, true);
    if (LeftRms(MixSeconds(0.1)) < 0.05) _exit(10);  // plays before
    AudioAbandon();
    if (LeftRms(MixSeconds(0.1)) != 0.0) _exit(11);
    // Answers come without the mixer: no stream is found, none is made or freed.
    if (AudioStreamCount() != 0 || AudioChannelPlay(stream, true)) _exit(12);
    if (AudioStreamCreateFile(tone.string()) != 0) _exit(13);
    AudioStreamFree(stream);
    AudioFree();
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
