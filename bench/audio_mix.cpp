// Mixing cost: one device buffer (1024 frames) with N looping music streams decoded,
// resampled where needed and summed. Run from the repository root (or set
// KV_SOURCE_DIR) so that the committed sounds are found.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/audio.h"

namespace {

std::string SoundPath(const char* name) {
  const char* root = std::getenv("KV_SOURCE_DIR");
  return std::string(root ? root : ".") + "/assets/sounds/" + name;
}

void BM_MixDeviceBuffer(benchmark::State& state) {
  AudioSetManualMixing(true);
  AudioInit();
  std::vector<AudioStreamId> streams;
  for (int i = 0; i < state.range(0); ++i) {
    AudioStreamId stream = AudioStreamCreateFile(SoundPath(i % 2 ? "music_calm.ogg" : "kitchen.ogg"));
    if (stream == 0) {
      state.SkipWithError("sound files not found");
      AudioFree();
      return;
    }
    AudioChannelSetLooping(stream, true);
    AudioChannelSetVolume(stream, 0.2f);
    AudioChannelPlay(stream, false);
    streams.push_back(stream);
  }
  std::vector<float> out(1024 * kAudioChannels);
  for (auto _ : state) {
    AudioMix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
  AudioFree();
}
BENCHMARK(BM_MixDeviceBuffer)->Arg(1)->Arg(4)->Arg(16);

void BM_OpenStream(benchmark::State& state) {
  AudioSetManualMixing(true);
  AudioInit();
  for (auto _ : state) {
    AudioStreamId stream = AudioStreamCreateFile(SoundPath("music_calm.ogg"));
    benchmark::DoNotOptimize(stream);
    AudioStreamFree(stream);
  }
  AudioFree();
}
BENCHMARK(BM_OpenStream);

}  // namespace

BENCHMARK_MAIN();
