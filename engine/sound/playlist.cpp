#include "engine/sound/playlist.h"

#include "engine/assets/texture_pool.h"
#include "engine/sound/music_player.h"
#include "platform/runtime/log.h"

MP_Sound::MP_Sound(const std::string& id, const std::string& fileName, MP_Playlist* owner)
    : id(id), fileName(fileName), owner(owner) {}

// The end callback is registered on every new handle, so every entry of a list moves
// the list on when it ends: an entry without it would end and the list never advance.
void MP_Sound::RequestHandle() {
  handle = owner->owner->GetPool()->GetSound(fileName);
  if (!handle) return;
  handle->SetKind(TSoundHandle::kMusic);
  handle->SetEndCallback(owner);
}

bool MP_Sound::Play() {
  // The file is opened only when the entry plays: opening every track of every list at
  // once stalled the start-up.
  if (!handle) RequestHandle();
  if (!handle || !handle->HasStream()) {
    handle.reset();
    return false;
  }
  handle->Play();
  return true;
}

void MP_Sound::Stop() {
  if (handle && handle->IsPlaying()) handle->Stop();
  handle.reset();
}

void MP_Sound::Pause() {
  if (handle && handle->GetState() != TSoundHandle::kPaused) handle->Pause();
}

void MP_Sound::Resume() {
  if (handle) handle->Resume();
}

void MP_Playlist::AddEntry(const std::string& id) {
  const std::string fileName = owner->GetFileName(id);
  // A damaged list file is said in the log; the entry stays and plays nothing.
  if (fileName.empty()) LogError("Sound lists: list \"%s\" names an unknown sound \"%s\"", name.c_str(), id.c_str());
  entries.push_back(std::make_unique<MP_Sound>(id, fileName, this));
}

bool MP_Playlist::IsSounding() const {
  return current < entries.size() && entries[current]->handle && entries[current]->handle->IsPlaying();
}

void MP_Playlist::StopCurrent() {
  if (current < entries.size()) entries[current]->Stop();
}

void MP_Playlist::Advance() {
  if (!entries.empty()) current = (current + 1) % entries.size();
}

// An entry that cannot be opened is passed over, each entry tried once: stopping at it
// would leave the list silent for good.
void MP_Playlist::PlayCurrent() {
  for (size_t tried = 0; tried < entries.size(); ++tried) {
    if (entries[current]->Play()) return;
    Advance();
  }
}

void MP_Playlist::StartPlaying() {
  playing = true;
  PlayCurrent();
}

void MP_Playlist::StopPlaying() {
  playing = false;
  StopCurrent();
}

void MP_MusicPlaylist::NextTrack() {
  StopCurrent();
  Advance();
  if (playing) PlayCurrent();
}

void MP_EnvPlaylist::NextTrack() {
  StopCurrent();  // the entry that ended has stopped already: its file closes
  Advance();
  if (duration == 0 && period != 0) Stop();
  if (playing) PlayCurrent();
}
