#pragma once
// Pulls samples from the manual mixer and measures them.

#include <vector>

namespace testing_support {

// Mixes the next seconds of output (interleaved stereo).
std::vector<float> MixSeconds(double seconds);
// Root mean square of the left channel.
double LeftRms(const std::vector<float>& samples);
// Sign changes of the left channel, ignoring near-silence.
int LeftZeroCrossings(const std::vector<float>& samples);

}  // namespace testing_support
