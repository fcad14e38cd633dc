#include "engine/settings/settings.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/settings/name_list.h"
#include "engine/settings/set_file.h"
#include "engine/settings/settings_links.h"
#include "engine/util/int_to_string.h"
#include "engine/util/string_util.h"
#include "platform/fs/files.h"
#include "platform/runtime/log.h"

namespace {

const std::string kDefault = "default";

// Temporary files of saves older than this were left by a run that was stopped while
// saving; younger ones may belong to another running copy of the game.
constexpr int kStaleSaveSeconds = 60;

// Why a name cannot name a new profile, or null when it can: an empty name, ';' or a
// name listed twice would corrupt the ";"-separated profile list.
const char* ProfileNameFault(const std::string& name) {
  if (name.empty()) return "a profile name may not be empty";
  if (name == kDefault) return "\"default\" names the options, not a profile";
  if (name.find(';') != std::string::npos) return "a profile name may not contain ';'";
  return nullptr;
}

// The number of a profile's file name "N.set" (N at least 1), or 0 for any other name.
long long ProfileFileNumber(const std::string& fileName) {
  const std::string suffix = ".set";
  if (fileName.size() <= suffix.size() || fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix))
    return 0;
  const std::string number = fileName.substr(0, fileName.size() - suffix.size());
  // "01.set" is no profile's file: numbers are written without leading zeros.
  if (!IsProfileFileNumber(number) || number[0] == '0') return 0;
  return StringToInt(number);
}

std::string ReplaceEntry(const std::string& list, const std::string& from, const std::string& to) {
  size_t at = list.find(';' + from + ';');
  if (at == std::string::npos) return list;
  return list.substr(0, at + 1) + to + list.substr(at + 1 + from.size());
}

}  // namespace

TSettings::TSettings() {
  AddUser(kDefault);
  std::string folder = GetUserDataFolder();
  if (!folder.empty()) RemoveStaleWriteTemps(folder, ".set", kStaleSaveSeconds);
  std::string defaultFile = SectionFileName(kDefault);
  // Loading the list mends it from the files present; without a list file they are all
  // there is. A list file that exists but cannot be read leaves "default" unloaded, so
  // an empty list is never saved over every player.
  if (!defaultFile.empty() && PathExists(defaultFile))
    LoadSection(kDefault);
  else
    MendProfileList();

  // A deleted profile stays "cur_user" until another is chosen; quitting in between
  // must not start the next run on a profile that no longer exists.
  std::string current = GetString("cur_user", "", kDefault);
  if (!current.empty() && current != kDefault && !NameListContains(GetString("users", "", kDefault), current)) {
    LogError("settings: the last profile \"%s\" is not in the profile list; none is chosen", current.c_str());
    current.clear();
  }
  SetCurrentUser(current.empty() ? kDefault : current);

  if (GetString("created_datafolder", "", kDefault).empty()) {
    SetString("created_datafolder", "true", kDefault);
    MakeFolders(GetUserDataFolder());
  }
}

const char* TSettings::ProfileNameRefusal(const std::string& name) const {
  if (const char* fault = ProfileNameFault(name)) return fault;
  if (!IsNewSection(name) || NameListContains(GetString("users", "", kDefault), name))
    return "a profile of that name exists already";
  return nullptr;
}

bool TSettings::AddUser(const std::string& name) {
  // The options section "default" is made here once, at start-up; never as a profile.
  bool startUp = name == kDefault && IsNewSection(kDefault);
  if (const char* fault = startUp ? nullptr : ProfileNameRefusal(name)) {
    LogError("settings: profile \"%s\" refused: %s", name.c_str(), fault);
    return false;
  }
  if (IsNewSection(name)) {
    auto section = std::make_unique<TSection>();
    section->name = name;
    section->loaded = name == kDefault;
    mSections.emplace(name, std::move(section));
  }
  if (name != kDefault) SetString("users", AppendToNameList(GetString("users", "", kDefault), name), kDefault);

  if (GetString(name + "_path", "", kDefault).empty()) AssignFileNumber(name);
  return true;
}

void TSettings::AssignFileNumber(const std::string& name) {
  long long number = StringToInt(GetString("user_counter", "0", kDefault));
  // A number whose file already exists belongs to a profile that this list no longer
  // knows (its list was lost or could not be read): never hand it out again.
  std::string folder = GetUserDataFolder();
  if (name != kDefault && number < 1) number = 1;
  if (name != kDefault && !folder.empty())
    while (PathExists(folder + "/" + std::to_string(number) + ".set")) ++number;
  SetString(name + "_path", std::to_string(number), kDefault);
  SetString("user_counter", IntToString(static_cast<int>(number + 1)), kDefault);
}

void TSettings::SetCurrentUser(const std::string& name) {
  mCurrentUser = name;
  SetString("cur_user", name, kDefault);
  SetMusicLevel(GetMusicLevel());
  SetSfxLevel(GetSfxLevel());
  SetMute(GetMute());
}

bool TSettings::RenameUser(const std::string& oldName, const std::string& newName) {
  if (const char* fault = newName == oldName ? ProfileNameFault(newName) : ProfileNameRefusal(newName)) {
    LogError("settings: renaming profile \"%s\" to \"%s\" refused: %s", oldName.c_str(), newName.c_str(), fault);
    return false;
  }
  mSections.erase(oldName);
  auto section = std::make_unique<TSection>();
  section->name = newName;
  mSections[newName] = std::move(section);

  SetString("users", ReplaceEntry(GetString("users", "", kDefault), oldName, newName), kDefault);

  const std::string number = GetString(oldName + "_path", "", kDefault);
  SetString(oldName + "_path", "", kDefault);
  SetString(newName + "_path", number, kDefault);
  // The old name's game mode is cleared: left in place, a later profile of that name
  // would inherit it and never be offered the choice of mode. Its options stay.
  const std::string mode = GetString(oldName + "_game_mode", "", kDefault);
  if (newName != oldName) SetString(oldName + "_game_mode", "", kDefault);
  if (mCurrentUser == oldName) {
    SetString("cur_user", newName, kDefault);
    SetFloat("musiclevel_" + newName, GetMusicLevel(), kDefault);
    SetFloat("sfxlevel_" + newName, GetSfxLevel(), kDefault);
    SetInt("mute_" + newName, GetMute() ? 1 : 0, kDefault);
    SetString(newName + "_game_mode", mode, kDefault);
    mCurrentUser = newName;
  }
  return true;
}

void TSettings::RelistProfilesWithFiles() {
  std::string users = GetString("users", "", kDefault);
  std::vector<std::pair<long long, std::string>> unlisted;
  const std::string suffix = "_path";
  for (const auto& [key, number] : FindSection(kDefault)->strings) {
    if (key.size() <= suffix.size() || key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
    std::string name = key.substr(0, key.size() - suffix.size());
    if (!IsProfileFileNumber(number) || ProfileNameFault(name) || NameListContains(users, name)) continue;
    unlisted.emplace_back(StringToInt(number), name);
  }
  std::sort(unlisted.begin(), unlisted.end());
  for (const auto& [number, name] : unlisted) {
    LogError("settings: profile \"%s\" (file %lld.set) was missing from the damaged list and is listed again",
             name.c_str(), number);
    users = AppendToNameList(users, name);
  }
  if (!unlisted.empty()) SetString("users", users, kDefault);
}

void TSettings::MendProfileList() {
  const bool damaged = !FindSection(kDefault)->readWhole;
  if (damaged) RelistProfilesWithFiles();
  // A damaged list is checked against every file; a sound one against the files it
  // does not name.
  RelistProfilesFromFiles(damaged);
  if (damaged) UnlistProfilesWithoutOwnFile();
  NumberProfilesWithoutFile();
  for (const std::string& name : SplitNameList(GetString("users", "", kDefault))) {
    if (!IsNewSection(name)) continue;
    auto section = std::make_unique<TSection>();
    section->name = name;
    mSections.emplace(name, std::move(section));
  }
}

void TSettings::RelistProfilesFromFiles(bool readEveryFile) {
  const std::string folder = GetUserDataFolder();
  if (folder.empty()) return;
  std::set<long long> named;
  for (const std::string& name : SplitNameList(GetString("users", "", kDefault))) {
    const std::string number = GetString(name + "_path", "", kDefault);
    if (IsProfileFileNumber(number) && PathExists(folder + "/" + number + ".set")) named.insert(StringToInt(number));
  }
  // The owner each file names, for the files looked at.
  std::map<long long, std::string> owners;
  for (const std::string& fileName : ListFolder(folder)) {
    const long long number = ProfileFileNumber(fileName);
    if (number < 1 || (!readEveryFile && named.count(number))) continue;
    std::string bytes;
    if (IsSetFileTooLong(folder + "/" + fileName) || ReadWholeFile(folder + "/" + fileName, bytes) != EReadResult::Ok)
      continue;
    TSection scratch;
    TSetFileCheck check;
    ReadSetRecords(bytes, scratch, folder + "/" + fileName, &check);
    owners[number] = ProfileNameFault(check.owner) ? std::string() : check.owner;
  }
  long long highest = 0;
  for (const auto& [number, owner] : owners) {
    std::string name = owner;
    if (name.empty()) {
      if (named.count(number)) continue;
      name = "profile " + std::to_string(number);
    }
    const std::string listedNumber = GetString(name + "_path", "", kDefault);
    if (NameListContains(GetString("users", "", kDefault), name) && IsProfileFileNumber(listedNumber)) {
      const long long listed = StringToInt(listedNumber);
      if (listed == number) continue;
      // The list names another file for this profile: it stays when that file is the
      // profile's own (or, unread, is there at all).
      auto other = owners.find(listed);
      if (other != owners.end() ? other->second == name : named.count(listed) != 0) continue;
    }
    LogError("settings: %lld.set belongs to profile \"%s\", which the profile list had lost; it is listed again",
             number, name.c_str());
    SetString(name + "_path", std::to_string(number), kDefault);
    if (!NameListContains(GetString("users", "", kDefault), name))
      SetString("users", AppendToNameList(GetString("users", "", kDefault), name), kDefault);
    highest = std::max(highest, number);
  }
  // Numbers in use are never handed out again.
  if (highest > 0 && StringToInt(GetString("user_counter", "0", kDefault)) <= highest)
    SetString("user_counter", IntToString(static_cast<int>(highest + 1)), kDefault);
}

void TSettings::UnlistProfilesWithoutOwnFile() {
  const std::string folder = GetUserDataFolder();
  std::string users = GetString("users", "", kDefault);
  for (const std::string& name : SplitNameList(users)) {
    const std::string number = GetString(name + "_path", "", kDefault);
    // A name whose file is missing or does not read is a damaged copy of a name (the
    // real one is listed again from its file); a new number would make up a profile.
    const std::string file = folder + "/" + number + ".set";
    std::string bytes;
    // A file too long to be read is still there: it is taken as the profile's own.
    bool own = IsProfileFileNumber(number) && !folder.empty() &&
               (IsSetFileTooLong(file) || ReadWholeFile(file, bytes) == EReadResult::Ok);
    if (own) {
      // A file that names another profile as its owner is that profile's.
      TSection scratch;
      TSetFileCheck check;
      ReadSetRecords(bytes, scratch, file, &check);
      own = check.owner.empty() || ProfileNameFault(check.owner) || check.owner == name;
    }
    if (own) continue;
    LogError("settings: profile \"%s\" of the damaged list has no file of its own; it is not listed", name.c_str());
    const size_t at = users.find(';' + name + ';');
    if (at != std::string::npos) users.erase(at + 1, name.size() + 1);
  }
  SetString("users", users, kDefault);
}

void TSettings::NumberProfilesWithoutFile() {
  for (const std::string& name : SplitNameList(GetString("users", "", kDefault))) {
    if (IsProfileFileNumber(GetString(name + "_path", "", kDefault))) continue;
    AssignFileNumber(name);
    LogError("settings: profile \"%s\" had no file number; it starts afresh in %s.set", name.c_str(),
             GetString(name + "_path", "", kDefault).c_str());
  }
}

void TSettings::DeleteUser(const std::string& name) {
  // "default" holds the profile list and the options: deleting it would delete "0.set"
  // and every player with it.
  if (name == kDefault) {
    LogError("settings: \"default\" holds the profile list; it is not deleted");
    return;
  }
  const std::string file = SectionFileName(name);
  mSections.erase(name);

  std::string users = GetString("users", "", kDefault);
  size_t at = users.find(';' + name + ';');
  if (at != std::string::npos) users.erase(at + 1, name.size() + 1);
  SetString("users", users, kDefault);

  if (!file.empty() && PathExists(file) && !RemoveFile(file))
    LogError("settings: cannot delete the file of profile %s", name.c_str());

  ResetProfileKeys(name);
  SaveSection(kDefault);
}

void TSettings::ResetProfileKeys(const std::string& name) {
  SetString(name + "_path", "", kDefault);
  SetString(name + "_game_mode", "", kDefault);
  SetInt("mute_" + name, 0, kDefault);
  SetFloat("sfxlevel_" + name, 1.0f, kDefault);
  SetFloat("musiclevel_" + name, 1.0f, kDefault);
}

float TSettings::GetMusicLevel() const { return GetFloat("musiclevel_" + mCurrentUser, 1.0f, kDefault); }

void TSettings::SetMusicLevel(float level) {
  SetFloat("musiclevel_" + mCurrentUser, level, kDefault);
  ApplyMusicVolume(level);
}

float TSettings::GetSfxLevel() const { return GetFloat("sfxlevel_" + mCurrentUser, 1.0f, kDefault); }

void TSettings::SetSfxLevel(float level) {
  SetFloat("sfxlevel_" + mCurrentUser, level, kDefault);
  ApplySfxVolume(level);
}

bool TSettings::GetMute() const { return GetInt("mute_" + mCurrentUser, 0, kDefault) != 0; }

void TSettings::SetMute(bool mute) {
  SetInt("mute_" + mCurrentUser, mute ? 1 : 0, kDefault);
  ApplyMute(mute);
}

bool TSettings::IsFullscreen() const { return GetInt("fullscreen", 1, kDefault) != 0; }

void TSettings::SetFullscreen(bool wanted) {
  if (wanted != IsFullscreen()) ResetDeviceForFullscreenSwitch();
}
