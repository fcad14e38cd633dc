#include "engine/sound/music_player.h"

#include "engine/assets/texture_pool.h"
#include "engine/util/string_util.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "platform/audio/audio.h"
#include "platform/runtime/log.h"

namespace {

CMusicPlayer* g_player = nullptr;

// Switches the current list of one kind to the named one. False when the named list
// is current and playing already (its track goes on).
template <class List>
bool SwitchList(List*& current, List* requested, const std::string& name) {
  if (current) {
    if (current->name != name) {
      current->Stop();
    } else if (current->playing) {
      return false;
    }
  }
  current = requested;
  return true;
}

// Appends an entry for each "SOUND" child with an "id"; an entry opens its file only when
// it plays.
void ReadEntries(TXmlNode& element, MP_Playlist& list) {
  for (TXmlNode& sound : ChildElements(element, "SOUND")) {
    const std::string id = sound.GetAttribute("id");
    if (!id.empty()) list.AddEntry(id);
  }
}

}  // namespace

CMusicPlayer* GetMusicPlayer() { return g_player; }

void CreateMusicPlayer() {
  // A second player would leak the first with its open streams and its lists playing.
  if (g_player) return;
  g_player = new CMusicPlayer;
  g_player->LoadSoundConfig();
}

void ShutdownMusicPlayer() {
  delete g_player;
  g_player = nullptr;
}

CMusicPlayer::CMusicPlayer() : pool_(std::make_unique<TTexturePool>()) {}

CMusicPlayer::~CMusicPlayer() {
  keptUntilEnd_.clear();
  currentMusic_ = nullptr;
  currentEnvironment_ = nullptr;
  environmentLists_.clear();
  musicLists_.clear();
  files_.clear();
}

void CMusicPlayer::LoadSoundConfig(const std::string& path) {
  files_.clear();
  currentMusic_ = nullptr;
  currentEnvironment_ = nullptr;
  TXmlNode document;
  // A missing or damaged list file leaves the game silent: the log says why.
  if (!TXmlNode::LoadXml(path, document)) LogError("Sound lists: cannot read \"%s\"", path.c_str());

  for (TXmlNode& element : ChildElements(document)) {
    const std::string name = element.GetAttribute("name");
    if (element.IsName("FILELIST")) {
      for (TXmlNode& file : ChildElements(element, "FILE")) {
        const std::string id = file.GetAttribute("id");
        const std::string fileName = file.GetAttribute("name");
        if (!id.empty() && !fileName.empty()) files_.emplace(id, fileName);
      }
    } else if (element.IsName("MUSIC_LIST")) {
      if (musicLists_.count(name)) continue;  // a repeated name keeps the first list
      auto list = std::make_unique<MP_MusicPlaylist>(name, this);
      ReadEntries(element, *list);
      musicLists_.emplace(name, std::move(list));
    } else if (element.IsName("ENVIRONMENT_LIST")) {
      if (environmentLists_.count(name)) continue;
      auto list = std::make_unique<MP_EnvPlaylist>(name, this, FloatAttribute(element, "duration"),
                                                   FloatAttribute(element, "period"));
      ReadEntries(element, *list);
      environmentLists_.emplace(name, std::move(list));
    }
  }
}

std::string CMusicPlayer::GetFileName(const std::string& id) const {
  auto it = files_.find(id);
  return it == files_.end() ? std::string() : it->second;
}

MP_MusicPlaylist* CMusicPlayer::FindMusicList(const std::string& name) const {
  auto it = musicLists_.find(name);
  return it == musicLists_.end() ? nullptr : it->second.get();
}

MP_EnvPlaylist* CMusicPlayer::FindEnvironmentList(const std::string& name) const {
  auto it = environmentLists_.find(name);
  return it == environmentLists_.end() ? nullptr : it->second.get();
}

void CMusicPlayer::PlayMusic(const std::string& name) {
  if (!soundEnabled) return;
  MP_MusicPlaylist* list = FindMusicList(name);
  // A name no list has stops the old list and plays nothing: the log names it.
  if (!list) LogWarning("Music: no list \"%s\"", name.c_str());
  if (!SwitchList(currentMusic_, list, name)) return;
  if (!currentMusic_) return;
  currentMusic_->Play();
  // The start-up checks read whether the music plays, and why not.
  if (!AudioDeviceOpen()) {
    LogWarning("Music: \"%s\" is silent: no audio device is open", name.c_str());
  } else if (!currentMusic_->IsSounding()) {
    LogWarning("Music: \"%s\" is silent: none of its tracks opened", name.c_str());
  } else {
    LogInfo("Music: \"%s\" plays", name.c_str());
  }
}

void CMusicPlayer::PlayEnvironment(const std::string& name) {
  if (!soundEnabled) return;
  envTimers_[0] = envTimers_[1] = 0;
  MP_EnvPlaylist* list = FindEnvironmentList(name);
  if (!list) LogWarning("Environment: no list \"%s\"", name.c_str());
  if (!SwitchList(currentEnvironment_, list, name)) return;
  if (!currentEnvironment_) return;
  if (currentEnvironment_->period == 0) {
    envTimerFlag_ = 1;
    currentEnvironment_->Play();
  } else {
    envTimerFlag_ = 0;
  }
}

void CMusicPlayer::StopEnvironment() {
  if (currentEnvironment_) currentEnvironment_->Stop();
  currentEnvironment_ = nullptr;
}

void CMusicPlayer::StopAll() {
  if (currentMusic_) currentMusic_->Stop();
  if (currentEnvironment_) currentEnvironment_->Stop();
}

void CMusicPlayer::PlayAll() {
  if (currentMusic_) currentMusic_->Play();
  if (currentEnvironment_) currentEnvironment_->Play();
}

void CMusicPlayer::Pause() {
  paused = true;
  StopAll();
}

void CMusicPlayer::Resume() {
  paused = false;
  PlayAll();
}

void CMusicPlayer::OnCallBack() {
  // The ending handle may be one of these: nothing touches it after its callback.
  std::erase_if(keptUntilEnd_,
                [](const std::unique_ptr<TSoundHandle>& sound) { return sound->GetState() == TSoundHandle::kStopped; });
  if (!suspended) PlayAll();
}

void CMusicPlayer::KeepUntilEnd(std::unique_ptr<TSoundHandle> sound) {
  if (sound && sound->GetState() != TSoundHandle::kStopped) keptUntilEnd_.push_back(std::move(sound));
}
