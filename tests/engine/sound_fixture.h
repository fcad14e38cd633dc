#pragma once
// Sounds in a temporary asset tree: tiny generated OGG tones under "assets/", the
// asset manager with the device-free mixer, and the music player when a test asks.

#include <string>
#include <vector>

#include "engine/sound/music_player.h"
#include "engine/sound/sound_handle.h"
#include "tests/engine/asset_fixture.h"
#include "tests/support/audio_probe.h"
#include "tests/support/ogg_fixture.h"

namespace sound_fixture {

class SoundTree : public asset_fixture::AssetTree {
 public:
  ~SoundTree() { ShutdownMusicPlayer(); }

  // A tone at "assets/<name>.ogg".
  void Tone(const std::string& name, double seconds = 0.25, double frequency = 440.0) const {
    testing_support::TToneSpec spec;
    spec.seconds = seconds;
    spec.frequency = frequency;
    EXPECT_TRUE(testing_support::WriteOggTone(std::filesystem::current_path() / "assets" / (name + ".ogg"), spec));
  }

  // Writes "assets/sounds/main.xml" and makes the music player, which reads it.
  CMusicPlayer& Player(const std::string& soundLists) {
    Write("assets/sounds/main.xml", soundLists);
    CreateMusicPlayer();
    return *GetMusicPlayer();
  }

  // One frame as the frame loop runs it, with the audio thread's share mixed before:
  // the mixed samples are returned.
  std::vector<float> Frame(double seconds = 0.05) const {
    std::vector<float> mixed = testing_support::MixSeconds(seconds);
    AudioDeliverEndEvents();
    ReleaseUnusedAssets();
    return mixed;
  }
};

}  // namespace sound_fixture
