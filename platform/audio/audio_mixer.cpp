#include <SDL.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/ogg_stream.h"
#include "platform/crash/crash_signals.h"
#include "platform/runtime/log.h"

namespace {

// A channel holds its file open only while it plays: a paused or stopped channel (by
// Pause, Stop or at its end) closes it and keeps where it stopped, and opens it again to play.
struct TChannel {
  std::string path;
  double lengthSeconds = 0;
  std::unique_ptr<TOggStream> source;  // null unless playing
  double stoppedAt = 0;                // seconds, while the source is closed
  AudioChannelState state = AudioChannelState::Stopped;
  bool looping = false;
  float volume = 1.0f;
  float slideTarget = 1.0f;
  float slideStep = 0.0f;  // per output frame
  int slideFramesLeft = 0;
  AudioEndProc endProc = nullptr;
  void* endUser = nullptr;
  uint32_t playSerial = 0;  // bumped by every play, so a stale end is recognised
};

struct TEndEvent {
  AudioStreamId stream;
  uint32_t playSerial;
};

struct TMixer {
  std::mutex lock;
  std::map<AudioStreamId, TChannel> channels;
  std::vector<TEndEvent> endEvents;
  AudioStreamId nextId = 1;
  bool paused = false;
  bool manual = false;
  SDL_AudioDeviceID device = 0;
  std::vector<float> scratch;
};

TMixer& Mixer() {
  static TMixer* mixer = new TMixer();  // outlives static destructors; the audio thread may still run
  return *mixer;
}

std::atomic<bool> g_abandoned{false};

// Not owning once the mixer is abandoned: its lock may be held by a thread that faulted.
std::unique_lock<std::mutex> LockMixer(TMixer& mixer) {
  if (g_abandoned.load(std::memory_order_acquire)) return std::unique_lock<std::mutex>();
  return std::unique_lock<std::mutex>(mixer.lock);
}

TChannel* FindLocked(TMixer& mixer, AudioStreamId stream) {
  auto it = mixer.channels.find(stream);
  return it == mixer.channels.end() ? nullptr : &it->second;
}

void AdvanceVolume(TChannel& channel, int frames) {
  if (channel.slideFramesLeft <= 0) return;
  int steps = std::min(frames, channel.slideFramesLeft);
  channel.slideFramesLeft -= steps;
  channel.volume = channel.slideFramesLeft == 0 ? channel.slideTarget : channel.volume + channel.slideStep * steps;
}

// Adds one channel's next frames into out; queues the end when its file runs out.
void MixChannelLocked(TMixer& mixer, AudioStreamId id, TChannel& channel, float* out, int frames) {
  mixer.scratch.resize(static_cast<size_t>(frames) * 2);
  int produced = channel.source->Read(mixer.scratch.data(), frames, channel.looping);
  for (int i = 0; i < produced; ++i) {
    // The slide advances per frame so a long buffer still ramps smoothly.
    AdvanceVolume(channel, 1);
    out[i * 2] += mixer.scratch[i * 2] * channel.volume;
    out[i * 2 + 1] += mixer.scratch[i * 2 + 1] * channel.volume;
  }
  if (produced < frames || channel.source->AtEnd()) {
    // Queued even without a procedure: the main thread closes the ended file.
    channel.state = AudioChannelState::Stopped;
    mixer.endEvents.push_back({id, channel.playSerial});
  }
}

// Closing the device waits for SDL's audio thread to wake from its wait for the next
// buffer (about 50 ms on the dummy driver). The close runs on a thread of its own, so
// quitting goes on meanwhile; it is finished before a device opens again and at exit.
// The thread is detached and tells its end through a future: a finished thread left
// unjoined would be a leaked thread (and one more thread to copy when the program forks).
class TDeviceCloser {
 public:
  ~TDeviceCloser() { Finish(); }
  void Start(SDL_AudioDeviceID device) {
    Finish();
    std::promise<void> closed;
    closed_ = closed.get_future();
    std::thread([device, closed = std::move(closed)]() mutable {
      SDL_CloseAudioDevice(device);
      closed.set_value();
    }).detach();
  }
  void Finish() {
    if (!closed_.valid()) return;
    closed_.wait();
    closed_ = std::future<void>();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

 private:
  std::future<void> closed_;
};

TDeviceCloser& DeviceCloser() {
  static TDeviceCloser closer;
  // A fork copies only the thread that calls it: a child forked while the device was
  // closing would wait for ever for a closing thread it does not have, with SDL's device
  // half closed. The close is finished before the fork instead, as before the next open.
  static const bool closedBeforeFork = pthread_atfork([] { closer.Finish(); }, nullptr, nullptr) == 0;
  (void)closedBeforeFork;
  return closer;
}

void DeviceCallback(void*, Uint8* bytes, int length) {
  PrepareThreadForCrashes();
  AudioMix(reinterpret_cast<float*>(bytes), length / static_cast<int>(sizeof(float) * kAudioChannels));
}

}  // namespace

void AudioSetManualMixing(bool manual) {
  auto guard = LockMixer(Mixer());
  if (!guard) return;
  Mixer().manual = manual;
}

void AudioInit() {
  TMixer& mixer = Mixer();
  {
    auto guard = LockMixer(mixer);
    if (!guard) return;
    mixer.paused = false;
    if (mixer.manual || mixer.device != 0) return;
  }
  DeviceCloser().Finish();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogError("Audio: cannot start the audio system: %s", SDL_GetError());
    return;
  }
  SDL_AudioSpec want{};
  want.freq = kAudioRate;
  want.format = AUDIO_F32SYS;
  want.channels = kAudioChannels;
  want.samples = 1024;
  want.callback = DeviceCallback;
  SDL_AudioSpec have{};
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    LogError("Audio: cannot open the output device: %s", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  {
    auto guard = LockMixer(mixer);
    if (!guard) return;
    mixer.device = device;
  }
  SDL_PauseAudioDevice(device, 0);
}

void AudioFree() {
  TMixer& mixer = Mixer();
  SDL_AudioDeviceID device;
  {
    auto guard = LockMixer(mixer);
    if (!guard) return;
    device = mixer.device;
    mixer.device = 0;
  }
  // The callback may run once more until the close is done; it finds no channel then.
  if (device != 0) DeviceCloser().Start(device);
  std::map<AudioStreamId, TChannel> released;
  {
    auto guard = LockMixer(mixer);
    if (!guard) return;
    released.swap(mixer.channels);
    mixer.endEvents.clear();
    mixer.paused = false;
  }
}

bool AudioDeviceOpen() {
  auto guard = LockMixer(Mixer());
  if (!guard) return false;
  return Mixer().device != 0;
}

// SDL's device calls wait for a running callback, which may be waiting for our lock:
// they are made with the lock released.
static void SetPaused(bool paused) {
  TMixer& mixer = Mixer();
  SDL_AudioDeviceID device;
  {
    auto guard = LockMixer(mixer);
    if (!guard) return;
    mixer.paused = paused;
    device = mixer.device;
  }
  if (device != 0) SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

void AudioPause() { SetPaused(true); }
void AudioStart() { SetPaused(false); }

bool AudioPaused() {
  auto guard = LockMixer(Mixer());
  if (!guard) return false;
  return Mixer().paused;
}

namespace {

// File work is done outside the mixer's lock.
std::unique_ptr<TOggStream> OpenSource(const std::string& path) {
  std::string error;
  std::unique_ptr<TOggStream> source = TOggStream::Open(path, &error);
  if (!source) LogError("Audio: sound file '%s' %s", path.c_str(), error.c_str());
  return source;
}

}  // namespace

AudioStreamId AudioStreamCreateFile(const std::string& path) {
  // Opened once to check the file and learn its length, then closed until it plays.
  const std::unique_ptr<TOggStream> probe = OpenSource(path);
  if (!probe) return 0;
  TMixer& mixer = Mixer();
  auto guard = LockMixer(mixer);
  if (!guard) return 0;
  AudioStreamId id = mixer.nextId++;
  TChannel& channel = mixer.channels[id];
  channel.path = path;
  channel.lengthSeconds = probe->LengthSeconds();
  return id;
}

void AudioStreamFree(AudioStreamId stream) {
  TMixer& mixer = Mixer();
  std::unique_ptr<TOggStream> source;  // closed after the lock is released
  auto guard = LockMixer(mixer);
  if (!guard) return;
  auto it = mixer.channels.find(stream);
  if (it == mixer.channels.end()) return;
  source = std::move(it->second.source);
  mixer.channels.erase(it);
}

int AudioStreamCount() {
  auto guard = LockMixer(Mixer());
  if (!guard) return 0;
  return static_cast<int>(Mixer().channels.size());
}

double AudioChannelLength(AudioStreamId stream) {
  auto guard = LockMixer(Mixer());
  if (!guard) return 0.0;
  TChannel* channel = FindLocked(Mixer(), stream);
  return channel ? channel->lengthSeconds : 0.0;
}

double AudioChannelPosition(AudioStreamId stream) {
  auto guard = LockMixer(Mixer());
  if (!guard) return 0.0;
  TChannel* channel = FindLocked(Mixer(), stream);
  if (!channel) return 0.0;
  return channel->source ? channel->source->PositionSeconds() : channel->stoppedAt;
}

bool AudioChannelPlay(AudioStreamId stream, bool restart) {
  TMixer& mixer = Mixer();
  std::unique_ptr<TOggStream> opened;  // declared first: closed (when unused) after the lock is released
  for (;;) {
    auto guard = LockMixer(mixer);
    if (!guard) return false;
    TChannel* channel = FindLocked(mixer, stream);
    if (!channel) return false;
    if (!channel->source && opened) {
      if (!restart) opened->SeekSeconds(channel->stoppedAt);
      channel->source = std::move(opened);
      restart = false;
    }
    if (channel->source) {
      if (restart) channel->source->Rewind();  // otherwise on from where it is, its end included
      channel->state = AudioChannelState::Playing;
      ++channel->playSerial;
      return true;
    }
    const std::string path = channel->path;
    guard.unlock();
    opened = OpenSource(path);
    if (!opened) return false;
  }
}

namespace {

// Takes a stopped or paused channel's source out, to be closed outside the lock; it goes on from
// where it stopped (from its end when it had ended).
std::unique_ptr<TOggStream> CloseStoppedLocked(TChannel& channel) {
  if (!channel.source) return nullptr;
  channel.stoppedAt = channel.source->AtEnd() ? channel.source->LengthSeconds() : channel.source->PositionSeconds();
  return std::move(channel.source);
}

}  // namespace

void AudioChannelPause(AudioStreamId stream) {
  std::unique_ptr<TOggStream> closed;  // closed after the lock is released
  auto guard = LockMixer(Mixer());
  if (!guard) return;
  TChannel* channel = FindLocked(Mixer(), stream);
  if (!channel || channel->state != AudioChannelState::Playing) return;
  channel->state = AudioChannelState::Paused;
  closed = CloseStoppedLocked(*channel);
}


void AudioChannelStop(AudioStreamId stream) {
  std::unique_ptr<TOggStream> closed;  // closed after the lock is released
  auto guard = LockMixer(Mixer());
  if (!guard) return;
  TChannel* channel = FindLocked(Mixer(), stream);
  if (!channel) return;
  channel->state = AudioChannelState::Stopped;
  closed = CloseStoppedLocked(*channel);
}

AudioChannelState AudioChannelGetState(AudioStreamId stream) {
  auto guard = LockMixer(Mixer());
  if (!guard) return AudioChannelState::Stopped;
  TChannel* channel = FindLocked(Mixer(), stream);
  return channel ? channel->state : AudioChannelState::Stopped;
}

void AudioChannelSetVolume(AudioStreamId stream, float volume, uint32_t slideMs) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  auto guard = LockMixer(Mixer());
  if (!guard) return;
  TChannel* channel = FindLocked(Mixer(), stream);
  if (!channel) return;
  int frames = static_cast<int>(static_cast<int64_t>(slideMs) * kAudioRate / 1000);
  channel->slideTarget = volume;
  if (frames <= 0) {
    channel->volume = volume;
    channel->slideFramesLeft = 0;
    return;
  }
  channel->slideFramesLeft = frames;
  channel->slideStep = (volume - channel->volume) / static_cast<float>(frames);
}

float AudioChannelGetVolume(AudioStreamId stream) {
  auto guard = LockMixer(Mixer());
  if (!guard) return 0.0f;
  TChannel* channel = FindLocked(Mixer(), stream);
  return channel ? channel->volume : 0.0f;
}

void AudioChannelSetLooping(AudioStreamId stream, bool looping) {
  auto guard = LockMixer(Mixer());
  if (!guard) return;
  TChannel* channel = FindLocked(Mixer(), stream);
  if (channel) channel->looping = looping;
}

bool AudioChannelLooping(AudioStreamId stream) {
  auto guard = LockMixer(Mixer());
  if (!guard) return false;
  TChannel* channel = FindLocked(Mixer(), stream);
  return channel && channel->looping;
}

void AudioChannelSetEndSync(AudioStreamId stream, AudioEndProc proc, void* user) {
  auto guard = LockMixer(Mixer());
  if (!guard) return;
  TChannel* channel = FindLocked(Mixer(), stream);
  if (!channel) return;
  channel->endProc = proc;
  channel->endUser = proc ? user : nullptr;
}

void AudioDeliverEndEvents() {
  TMixer& mixer = Mixer();
  std::vector<TEndEvent> events;
  {
    auto guard = LockMixer(mixer);
    if (!guard) return;
    events.swap(mixer.endEvents);
  }
  // Each event is checked just before its call: an earlier procedure may free streams.
  for (const TEndEvent& event : events) {
    AudioEndProc proc = nullptr;
    void* user = nullptr;
    std::unique_ptr<TOggStream> closed;  // the ended file, closed after the lock is released
    {
      auto guard = LockMixer(mixer);
      if (!guard) return;
      TChannel* channel = FindLocked(mixer, event.stream);
      if (!channel || channel->playSerial != event.playSerial) continue;
      if (channel->state == AudioChannelState::Stopped) closed = CloseStoppedLocked(*channel);
      proc = channel->endProc;
      user = channel->endUser;
    }
    closed.reset();
    if (proc) proc(event.stream, user);
  }
}

void AudioMix(float* out, int frames) {
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  TMixer& mixer = Mixer();
  auto guard = LockMixer(mixer);
  if (!guard) return;
  if (mixer.paused) return;
  for (auto& [id, channel] : mixer.channels)
    if (channel.state == AudioChannelState::Playing && channel.source) MixChannelLocked(mixer, id, channel, out, frames);
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioAbandon() { g_abandoned.store(true, std::memory_order_release); }
