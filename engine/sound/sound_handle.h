#pragma once
// The play handle of a sound: a safe pointer to the TSound that owns a stream of its
// own. Whoever requested it owns it (TTexturePool::GetSound, PlayOneShotSound).
//
// State: stopped, playing or paused. Play starts the stream from the beginning (the
// first play from where the file starts anyway); Resume goes on from where it paused.
// A stream that reaches its end stops and tells the end callback, unless it loops. End
// notifications arrive on the main thread, at the start of a frame; a handle is stopped
// after its end even when nobody waits for it.
//
// A file that could not be opened leaves the handle without a stream: it is silent,
// reports a length of 0 and never ends, but its state machine works as usual.

#include "engine/math/callback.h"
#include "engine/sound/sound.h"
#include "platform/audio/audio.h"

template <>
class TSafePointer<TSound*> : public ISafePointer {
 public:
  KV_CLASS_TAG(TSafePointer, ISafePointer)

  enum State { kStopped = 0, kPlaying = 1, kPaused = 2 };
  enum Kind { kMusic = 0, kEffect = 1 };

  // Null in every play handle; kept for the shape shared by all safe pointers.
  uintptr_t aux = 0;

  // No sound and no stream.
  TSafePointer() = default;
  // Opens a stream of the sound's file: an effect, stopped, at the effect volume.
  explicit TSafePointer(TSound* sound);
  // Stops and frees the stream.
  ~TSafePointer() override;
  TSafePointer(const TSafePointer&) = delete;
  TSafePointer& operator=(const TSafePointer&) = delete;

  // Points the handle at another sound (or none); the stream stays as it is.
  TSound* operator=(TSound* sound);

  void Reset() override { target_ = nullptr; }
  TSound* Get() const { return target_; }
  TSound* operator->() const { return target_; }
  bool IsSet() const { return target_ != nullptr; }
  bool IsNull() const { return target_ == nullptr; }

  void Play();
  void Resume();
  void Pause();
  void Stop();
  bool IsPlaying() const { return state_ == kPlaying; }
  State GetState() const { return state_; }

  void SetLooping(bool looping);
  bool IsLooping() const { return looping_; }

  // Music or effect: which of the music player's volumes applies (mute applies to both).
  void SetKind(Kind kind);
  Kind GetKind() const { return kind_; }
  // Sets the volume at once, ignoring kind and mute; the next tick of a playing or
  // paused handle applies the kind's volume again.
  void SetVolume(float volume);
  // Applies the kind's volume unless the handle is stopped.
  void ReapplyVolume();
  float GetVolume() const { return volume_; }

  // The callback is told each time the stream ends (not when it loops); null removes it.
  void SetEndCallback(ICallBack* callback);
  void NotifyEnd();

  double GetLength() const { return length_; }
  AudioStreamId GetStream() const { return stream_; }
  bool HasStream() const { return stream_ != 0; }

 private:
  static void OnStreamEnd(AudioStreamId stream, void* user);
  void Attach();
  void Detach();
  void ApplyVolume(float volume);

  TSound* target_ = nullptr;
  AudioStreamId stream_ = 0;
  ICallBack* endCallback_ = nullptr;
  bool looping_ = false;
  double length_ = 0;
  float volume_ = 1.0f;
  State state_ = kStopped;
  Kind kind_ = kEffect;
  bool fresh_ = true;  // not played yet
};

// The volume of a kind from the music player's settings: the music or the effect
// volume, 0 when muted; 1 when there is no player.
float SoundKindVolume(TSoundHandle::Kind kind);
