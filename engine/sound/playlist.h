#pragma once
// Playlists of the music player: music lists and environment (ambience) lists. A list
// plays its entries one after the other in file order and starts over after the last;
// the end of an entry's stream moves it on.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/callback.h"
#include "engine/sound/sound_handle.h"

class CMusicPlayer;
class MP_Playlist;

// One entry of a list: a sound file and, while it plays (or is paused), its play handle.
// A list may name thousands of files: only an entry that plays holds its file open.
class MP_Sound {
 public:
  MP_Sound(const std::string& id, const std::string& fileName, MP_Playlist* owner);

  // Requests the file's handle from the player's pool (a music-volume handle that
  // tells the list when it ends) and plays it from the beginning. False when there is
  // nothing to play (the file did not open), so that the list can pass over it.
  bool Play();
  // Stops and releases the handle, closing the file.
  void Stop();
  void Pause();
  void Resume();

  std::string id;
  std::string fileName;
  std::unique_ptr<TSoundHandle> handle;  // null unless the entry plays or is paused
  MP_Playlist* owner;

 private:
  void RequestHandle();
};

class MP_Playlist : public ICallBack {
 public:
  MP_Playlist(const std::string& name, CMusicPlayer* owner) : name(name), owner(owner) {}

  // The end of an entry's stream.
  void Call() override { NextTrack(); }
  // The kinds of list each have their own; a bare list does nothing.
  virtual void NextTrack() {}
  virtual void Play() {}
  virtual void Stop() {}
  // The player owns its lists through this base.
  virtual ~MP_Playlist() = default;

  // Appends an entry for a file id of the player's file list.
  void AddEntry(const std::string& id);
  // True while the current entry's stream plays.
  bool IsSounding() const;

  std::vector<std::unique_ptr<MP_Sound>> entries;
  size_t current = 0;
  std::string name;
  bool playing = false;
  CMusicPlayer* owner;

 protected:
  // Playing goes on with the current entry, from its beginning.
  void StartPlaying();
  void StopPlaying();
  void Advance();
  // Stops the current entry when it is playing.
  void StopCurrent();
  // Plays the current entry; entries whose files did not open are passed over (the
  // list moves on to the next one that plays), so a broken file cannot stall it.
  void PlayCurrent();
};

class MP_MusicPlaylist : public MP_Playlist {
 public:
  using MP_Playlist::MP_Playlist;
  void NextTrack() override;
  void Play() override { StartPlaying(); }
  void Stop() override { StopPlaying(); }
};

class MP_EnvPlaylist : public MP_Playlist {
 public:
  MP_EnvPlaylist(const std::string& name, CMusicPlayer* owner, float duration, float period)
      : MP_Playlist(name, owner), duration(duration), period(period) {}
  // After a track the list stops when it has a period but no duration.
  void NextTrack() override;
  void Play() override { StartPlaying(); }
  void Stop() override { StopPlaying(); }

  float duration;
  float period;
};
