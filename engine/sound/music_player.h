#pragma once
// The music player: the sound lists of "sounds/main.xml" (files by id, named music
// lists and named environment lists), at most one current music list and one current
// environment list, and the volume settings every play handle reads.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/callback.h"
#include "engine/sound/playlist.h"
#include "engine/sound/sound_handle.h"

class TTexturePool;

class CMusicPlayer final : public ICallBack {
 public:
  // Makes the player's own sound pool; the asset manager should exist.
  CMusicPlayer();
  // Deletes the environment lists, then the music lists (their handles stop and free
  // their streams), then the pool.
  ~CMusicPlayer();
  CMusicPlayer(const CMusicPlayer&) = delete;
  CMusicPlayer& operator=(const CMusicPlayer&) = delete;

  // Reads a sound list file (by asset path), replacing the file list. Ends with no
  // current list. Lists already read are kept: a repeated name keeps the first list.
  void LoadSoundConfig(const std::string& path = "sounds/main.xml");

  // Makes the named music list current and plays it; asking for the list that is
  // playing lets its track go on.
  void PlayMusic(const std::string& name);
  // The same for environment lists; a list with a period is made current unplayed.
  void PlayEnvironment(const std::string& name);
  // Stops the current environment list; then there is none.
  void StopEnvironment();
  // Stop or play the current lists; both stay current.
  void StopAll();
  void PlayAll();
  void Pause();
  void Resume();
  // Told when a sound it waits for ends (a fanfare): frees the sounds it kept that have
  // ended, then plays the lists again unless suspended.
  void Call() override { OnCallBack(); }
  void OnCallBack();
  // Keeps a sound it waits for whose owner is going, so that it plays to its end; one
  // that has stopped is freed at once.
  void KeepUntilEnd(std::unique_ptr<TSoundHandle> sound);

  // The file name for an id; empty for an unknown id.
  std::string GetFileName(const std::string& id) const;
  TTexturePool* GetPool() const { return pool_.get(); }

  MP_MusicPlaylist* FindMusicList(const std::string& name) const;
  MP_EnvPlaylist* FindEnvironmentList(const std::string& name) const;
  MP_MusicPlaylist* CurrentMusic() const { return currentMusic_; }
  MP_EnvPlaylist* CurrentEnvironment() const { return currentEnvironment_; }
  // True when an environment list was started by PlayEnvironment (it has no period).
  bool EnvironmentStartedAtOnce() const { return envTimerFlag_ != 0; }

  // Read and written directly by their users (films, the settings store, handles).
  bool suspended = false;  // while set, OnCallBack does nothing
  bool soundEnabled = true;  // while clear, PlayMusic and PlayEnvironment do nothing
  bool paused = false;
  bool mute = false;
  float sfxVolume = 1.0f;
  float musicVolume = 1.0f;

 private:
  std::unique_ptr<TTexturePool> pool_;
  std::map<std::string, std::string> files_;
  std::map<std::string, std::unique_ptr<MP_MusicPlaylist>> musicLists_;
  std::map<std::string, std::unique_ptr<MP_EnvPlaylist>> environmentLists_;
  MP_MusicPlaylist* currentMusic_ = nullptr;
  MP_EnvPlaylist* currentEnvironment_ = nullptr;
  std::vector<std::unique_ptr<TSoundHandle>> keptUntilEnd_;
  // Reset by PlayEnvironment; nothing advances the timers.
  int envTimerFlag_ = 0;
  float envTimers_[2] = {0, 0};
};

// The global player; null before CreateMusicPlayer and after ShutdownMusicPlayer.
CMusicPlayer* GetMusicPlayer();
// Makes the player and reads "sounds/main.xml".
void CreateMusicPlayer();
void ShutdownMusicPlayer();
