/*
 * Draws sound from the mixer on the caller's thread and boils it down to numbers a test can
 * compare. The two measures read interleaved stereo as MixSeconds returns it, with the left
 * channel at the even indices.
 */
#include "tests/support/audio_probe.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"

namespace testing_support {

std::vector<float> MixSeconds(double seconds) {
  int frames = static_cast<int>(seconds * kAudioRate);
  std::vector<float> out(static_cast<size_t>(frames) * kAudioChannels);
  // Device-sized pieces, as the audio thread would pull them.
  for (int done = 0; done < frames; done += 1024) {
    // The last piece takes what is left: 2500 frames go as 1024, 1024 and 452.
    int count = std::min(1024, frames - done);
    AudioMix(out.data() + static_cast<size_t>(done) * kAudioChannels, count);
  }
  return out;
}

double LeftRms(const std::vector<float>& samples) {
  if (samples.size() < 2) return 0;
  double sum = 0;
  for (size_t i = 0; i < samples.size(); i += 2) sum += samples[i] * samples[i];
  return std::sqrt(sum / (samples.size() / 2));
}

int LeftZeroCrossings(const std::vector<float>& samples) {
  int crossings = 0;
  int lastSign = 0;
  for (size_t i = 0; i < samples.size(); i += 2) {
    // Quiet samples leave lastSign alone, so 0.5, 0.01, -0.5 counts as one crossing.
    if (std::fabs(samples[i]) < 0.02f) continue;
    int sign = samples[i] > 0 ? 1 : -1;
    if (lastSign != 0 && sign != lastSign) ++crossings;
    lastSign = sign;
  }
  return crossings;
}

}  // namespace testing_support
