#pragma once
// Writes small OGG Vorbis files for the audio tests.

#include <filesystem>

namespace testing_support {

struct TToneSpec {
  double seconds = 0.5;
  int rate = 44100;
  int channels = 2;
  double frequency = 440.0;  // 0 writes silence
  float amplitude = 0.25f;
};

// A sine tone; answers false when the file could not be written.
bool WriteOggTone(const std::filesystem::path& path, const TToneSpec& spec);

}  // namespace testing_support
