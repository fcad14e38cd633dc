#pragma once
// One OGG Vorbis file decoded on demand and resampled to the mixer's rate and stereo
// layout. Not thread-safe: the mixer guards it with its lock.

#include <memory>
#include <string>
#include <vector>

#include <vorbis/vorbisfile.h>

class TOggStream {
 public:
  // Null with *error filled when the file cannot be opened or is not Vorbis.
  static std::unique_ptr<TOggStream> Open(const std::string& path, std::string* error);
  ~TOggStream();
  TOggStream(const TOggStream&) = delete;
  TOggStream& operator=(const TOggStream&) = delete;

  double LengthSeconds() const { return lengthSeconds_; }
  double PositionSeconds() const;
  bool AtEnd() const { return ended_; }
  void Rewind() { SeekSeconds(0.0); }
  // Goes on from that many seconds into the file (clamped to its length).
  void SeekSeconds(double seconds);

  // Writes up to frames stereo frames at the output rate into out (not added: replaced).
  // Answers how many were written; fewer than asked means the file ended. When looping
  // the file starts over at its end instead of ending.
  int Read(float* out, int frames, bool looping);

 private:
  TOggStream() = default;
  bool NextSourceFrame(bool looping, float* left, float* right);
  bool Refill(bool looping);
  void Prime(bool looping);

  OggVorbis_File file_{};
  bool fileOpen_ = false;
  int sourceRate_ = 0;
  int sourceChannels_ = 0;
  double lengthSeconds_ = 0;
  double step_ = 1.0;  // source frames per output frame

  std::vector<float> buffer_;  // decoded source frames, stereo
  size_t bufferPos_ = 0;       // next unread frame in buffer_
  int64_t consumed_ = 0;       // source frames taken since the start (wraps on a loop)

  // Linear interpolation between source frames a and b.
  float aLeft_ = 0, aRight_ = 0, bLeft_ = 0, bRight_ = 0;
  double frac_ = 0;
  bool primed_ = false;
  bool ended_ = false;
};
