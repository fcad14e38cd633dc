#include "engine/sound/sound_handle.h"

#include "engine/sound/music_player.h"

float SoundKindVolume(TSoundHandle::Kind kind) {
  const CMusicPlayer* player = GetMusicPlayer();
  if (!player) return 1.0f;  // before start-up or after shutdown: full, not a read through null
  if (player->mute) return 0.0f;
  return kind == TSoundHandle::kMusic ? player->musicVolume : player->sfxVolume;
}

TSafePointer<TSound*>::TSafePointer(TSound* sound) : target_(sound) {
  Attach();
  if (target_) {  // a handle made with no sound opens no stream (no name to read through null)
    target_->AddHandle(this);
    stream_ = AudioStreamCreateFile(target_->GetName());  // a failure is logged there
  }
  length_ = AudioChannelLength(stream_);
  ApplyVolume(SoundKindVolume(kind_));
  // Every handle hears its stream end, so that it is stopped afterwards (and plays
  // again on the next Play) whether or not anyone waits for the end: a handle nobody
  // waited on stayed "playing" for ever and never played again.
  AudioChannelSetEndSync(stream_, &OnStreamEnd, this);
}

TSafePointer<TSound*>::~TSafePointer() {
  if (state_ != kStopped) {
    state_ = kStopped;
    AudioChannelStop(stream_);
  }
  if (target_) target_->RemoveHandle(this);
  AudioStreamFree(stream_);  // also drops an end notification still queued for it
  Detach();
}

TSound* TSafePointer<TSound*>::operator=(TSound* sound) {
  // The handle moves between the sounds' handle sets: left in the old one, it would be
  // reached there after it is freed (the sound's next tick sets its volume).
  if (target_) target_->RemoveHandle(this);
  Detach();
  target_ = sound;
  Attach();
  if (target_) target_->AddHandle(this);
  return sound;
}

void TSafePointer<TSound*>::Attach() {
  if (target_) AttachSafePointer(this, target_->SafePointers());
}

void TSafePointer<TSound*>::Detach() {
  if (target_) target_->SafePointers().Detach(this);
}

void TSafePointer<TSound*>::Play() {
  if (state_ == kPlaying) return;
  state_ = kPlaying;
  AudioChannelPlay(stream_, !fresh_);
  fresh_ = false;
}

void TSafePointer<TSound*>::Resume() {
  if (state_ == kPlaying) return;
  state_ = kPlaying;
  AudioChannelPlay(stream_, false);
}

void TSafePointer<TSound*>::Pause() {
  if (state_ == kPaused) return;
  state_ = kPaused;
  AudioChannelPause(stream_);
}

void TSafePointer<TSound*>::Stop() {
  if (state_ == kStopped) return;
  state_ = kStopped;
  AudioChannelStop(stream_);
}

void TSafePointer<TSound*>::SetLooping(bool looping) {
  if (looping_ == looping) return;
  looping_ = looping;
  AudioChannelSetLooping(stream_, looping);
}

void TSafePointer<TSound*>::SetKind(Kind kind) {
  kind_ = kind;
  ApplyVolume(SoundKindVolume(kind_));
}

void TSafePointer<TSound*>::SetVolume(float volume) { ApplyVolume(volume); }

void TSafePointer<TSound*>::ReapplyVolume() {
  if (state_ != kStopped) ApplyVolume(SoundKindVolume(kind_));
}

void TSafePointer<TSound*>::ApplyVolume(float volume) {
  volume_ = volume;
  AudioChannelSetVolume(stream_, volume, 0);
}

void TSafePointer<TSound*>::SetEndCallback(ICallBack* callback) { endCallback_ = callback; }

void TSafePointer<TSound*>::NotifyEnd() {
  if (endCallback_) endCallback_->Call();
}

// Delivered on the main thread at the start of a frame; the mixer drops the
// notification when the stream was freed (the handle released) or played again since.
// The end callback may release the handle (a list closes an ended track's file):
// nothing here touches it afterwards.
void TSafePointer<TSound*>::OnStreamEnd(AudioStreamId, void* user) {
  auto* handle = static_cast<TSoundHandle*>(user);
  if (handle->looping_) return;
  if (handle->state_ != kStopped) {
    handle->state_ = kStopped;
    AudioChannelStop(handle->stream_);
  }
  handle->NotifyEnd();
}
