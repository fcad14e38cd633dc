/*
 * Decodes an OGG Vorbis file in small chunks and resamples it to the output rate by linear
 * interpolation. Read pulls source frames through NextSourceFrame, which has Refill decode and
 * fold another chunk to stereo whenever the buffer runs dry. Two neighbouring source frames, a and
 * b, and a fraction between them carry the resampling from one Read to the next. A seek discards
 * all of that, and the next Read primes it again.
 */
#include "platform/audio/ogg_stream.h"

#include "platform/audio/audio.h"

namespace {

constexpr int kDecodeChunk = 1024;
constexpr float kCentreGain = 0.7071f;

// Folds one source frame to stereo. Vorbis orders 3, 5 and more channels as left,
// centre, right, ...; four as front left, front right, rear left, rear right.
void FoldToStereo(float** pcm, int channels, long i, float* left, float* right) {
  // Four-channel sound keeps its front pair only. The default case uses the first three channels
  // and drops the rest; its sums may pass 1, which AudioMix clamps after mixing.
  switch (channels) {
    case 1:
      *left = *right = pcm[0][i];
      return;
    case 2:
    case 4:
      *left = pcm[0][i];
      *right = pcm[1][i];
      return;
    default:
      *left = pcm[0][i] + kCentreGain * pcm[1][i];
      *right = pcm[2][i] + kCentreGain * pcm[1][i];
      return;
  }
}

}  // namespace

std::unique_ptr<TOggStream> TOggStream::Open(const std::string& path, std::string* error) {
  std::unique_ptr<TOggStream> stream(new TOggStream());
  int result = ov_fopen(path.c_str(), &stream->file_);
  if (result != 0) {
    *error = result == OV_ENOTVORBIS ? "not an OGG Vorbis file"
             : result == OV_EREAD    ? "cannot be read"
                                     : "cannot be decoded";
    return nullptr;
  }
  // Set only after a successful open, so the destructor clears just a file that vorbisfile really
  // opened.
  stream->fileOpen_ = true;
  vorbis_info* info = ov_info(&stream->file_, -1);
  if (!info || info->rate <= 0 || info->channels <= 0) {
    *error = "has no audio";
    return nullptr;
  }
  stream->sourceRate_ = static_cast<int>(info->rate);
  stream->sourceChannels_ = info->channels;
  // A 22050 Hz file gives 0.5, so each source frame spans two output frames; 88200 Hz gives 2.
  stream->step_ = static_cast<double>(stream->sourceRate_) / kAudioRate;
  ogg_int64_t total = ov_pcm_total(&stream->file_, -1);
  stream->lengthSeconds_ = total > 0 ? static_cast<double>(total) / stream->sourceRate_ : 0.0;
  return stream;
}

TOggStream::~TOggStream() {
  if (fileOpen_) ov_clear(&file_);
}

// Counts frames already taken for interpolation, so it runs slightly ahead of what Read has put
// out.
double TOggStream::PositionSeconds() const {
  return sourceRate_ > 0 ? static_cast<double>(consumed_) / sourceRate_ : 0.0;
}

void TOggStream::SeekSeconds(double seconds) {
  const ogg_int64_t total = ov_pcm_total(&file_, -1);
  // Adding 0.5 rounds to the nearest frame: 1.5 s at 44100 Hz is frame 66150.
  ogg_int64_t frame = seconds > 0 ? static_cast<ogg_int64_t>(seconds * sourceRate_ + 0.5) : 0;
  if (total >= 0 && frame > total) frame = total;
  // After a failed seek both the decoder and the count go back to the start, so the reported
  // position still matches the sound.
  if (ov_pcm_seek(&file_, frame) != 0) {
    frame = 0;
    ov_pcm_seek(&file_, 0);
  }
  buffer_.clear();
  bufferPos_ = 0;
  consumed_ = frame;
  frac_ = 0;
  // Makes the next Read fetch a fresh pair of frames; clearing the end flag as well lets a
  // finished stream play again.
  primed_ = false;
  ended_ = false;
}

// Replaces the buffer with the next decoded chunk. A gap in the data or a loop back to the start
// uses up one of the eight attempts; a decoding error answers false, which the callers treat as
// the end.
bool TOggStream::Refill(bool looping) {
  buffer_.clear();
  bufferPos_ = 0;
  bool wrapped = false;
  for (int attempt = 0; attempt < 8; ++attempt) {
    float** pcm = nullptr;
    int section = 0;
    long count = ov_read_float(&file_, &pcm, kDecodeChunk, &section);
    if (count == OV_HOLE) continue;
    if (count < 0) return false;
    if (count == 0) {
      // A file with no samples at all must not loop forever.
      if (!looping || wrapped) return false;
      ov_pcm_seek(&file_, 0);
      consumed_ = 0;
      wrapped = true;
      continue;
    }
    vorbis_info* info = ov_info(&file_, section);
    // Chained files may change their channel count between sections, so it is asked for again with
    // each chunk.
    int channels = info ? info->channels : sourceChannels_;
    buffer_.resize(static_cast<size_t>(count) * 2);
    for (long i = 0; i < count; ++i) FoldToStereo(pcm, channels, i, &buffer_[i * 2], &buffer_[i * 2 + 1]);
    return true;
  }
  return false;
}

bool TOggStream::NextSourceFrame(bool looping, float* left, float* right) {
  if (bufferPos_ * 2 >= buffer_.size() && !Refill(looping)) return false;
  *left = buffer_[bufferPos_ * 2];
  *right = buffer_[bufferPos_ * 2 + 1];
  ++bufferPos_;
  ++consumed_;
  return true;
}

void TOggStream::Prime(bool looping) {
  primed_ = true;
  if (!NextSourceFrame(looping, &aLeft_, &aRight_)) {
    ended_ = true;
    return;
  }
  // A file with a single frame left uses it for both ends of the interpolation.
  if (!NextSourceFrame(looping, &bLeft_, &bRight_)) {
    bLeft_ = aLeft_;
    bRight_ = aRight_;
  }
}

int TOggStream::Read(float* out, int frames, bool looping) {
  if (!primed_) Prime(looping);
  if (ended_) return 0;
  for (int i = 0; i < frames; ++i) {
    float t = static_cast<float>(frac_);
    out[i * 2] = aLeft_ + (bLeft_ - aLeft_) * t;
    out[i * 2 + 1] = aRight_ + (bRight_ - aRight_) * t;
    frac_ += step_;
    // Runs more than once per output frame when the source rate is above the output rate: a step
    // of 2 moves the pair on twice.
    while (frac_ >= 1.0) {
      frac_ -= 1.0;
      aLeft_ = bLeft_;
      aRight_ = bRight_;
      if (!NextSourceFrame(looping, &bLeft_, &bRight_)) {
        ended_ = true;
        // Frame i is already written, so it counts.
        return i + 1;
      }
    }
  }
  return frames;
}
