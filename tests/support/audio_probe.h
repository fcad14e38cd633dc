#pragma once
// Pulls samples from the manual mixer and measures them.

#include <vector>

#include "platform/audio/audio.h"

namespace testing_support {

// Manual mixing while the guard lives. The switch belongs to the whole process and a
// forked child inherits it: left on after a test, a later engine start in the same
// program (or in a child it forks) opens no output device and has no audio thread.
class ManualMixing {
 public:
  ManualMixing() { AudioSetManualMixing(true); }
  ~ManualMixing() { AudioSetManualMixing(false); }
  ManualMixing(const ManualMixing&) = delete;
  ManualMixing& operator=(const ManualMixing&) = delete;
};

// Mixes the next seconds of output (interleaved stereo).
std::vector<float> MixSeconds(double seconds);
// Root mean square of the left channel.
double LeftRms(const std::vector<float>& samples);
// Sign changes of the left channel, ignoring near-silence.
int LeftZeroCrossings(const std::vector<float>& samples);

}  // namespace testing_support
