/*
 * Keeps the current user's strings, ints and binary blocks in that user's section, with a second
 * copy of listed values under the key plus "_backup". Three ';'-separated lists, stored as strings
 * in the same section, name the keys of each kind; backup, restore and repair all walk them, so a
 * key absent from its list is passed over. BackupUserValues copies values to their backups and
 * RestoreUserValues copies them back. After damage to the file, keptBackups marks slots that
 * backing up must leave alone until a setter brings a different value.
 */
#include "engine/settings/settings.h"

#include <string_view>

#include "engine/settings/binary_block.h"
#include "engine/settings/name_list.h"
#include "platform/runtime/log.h"

namespace {
const char* const kStringList = "str_val_list";
const char* const kIntList = "int_val_list";
const char* const kBinaryList = "bin_val_list";
}  // namespace

std::string TSettings::GetUserString(const std::string& key, const std::string& def) const {
  return GetString(key, def, mCurrentUser);
}

int TSettings::GetUserInt(const std::string& key, int def) const { return GetInt(key, def, mCurrentUser); }

// An empty block reads the same as a missing one: the result is false and the caller's vector
// keeps its old contents.
bool TSettings::GetUserBinary(const std::string& key, std::vector<uint8_t>& bytes) const {
  std::vector<uint8_t> copy = GetBinaryCopy(key, mCurrentUser);
  if (copy.empty()) return false;
  bytes = std::move(copy);
  return true;
}

void TSettings::RegisterUserKey(const char* listKey, const std::string& key) {
  TSection* s = FindSection(mCurrentUser);
  if (!s) {
    LogError("settings: no section %s for %s", mCurrentUser.c_str(), key.c_str());
    return;
  }
  // The first key of a kind creates its list here, as an empty string.
  std::string& list = s->strings[listKey];
  // A key holding ';' could match across entries, and a list that does not begin and end
  // with ';' has entries its split does not show: both are looked up in the text itself.
  const bool wellFormed = list.empty() || (list.front() == ';' && list.back() == ';');
  if (key.find(';') != std::string::npos || !wellFormed) {
    if (!NameListContains(list, key)) list = AppendToNameList(list, key);
    // The text has changed without the index, so the index is dropped; the next ordinary key
    // rebuilds it from the text.
    s->listedKeys.erase(listKey);
    return;
  }
  // The set mirrors the list text, so that registering a key again costs a hash lookup instead of
  // a split of the whole list. It is built on first use.
  auto index = s->listedKeys.find(listKey);
  if (index == s->listedKeys.end()) {
    const std::vector<std::string> entries = SplitNameList(list);
    index = s->listedKeys.emplace(listKey, std::unordered_set<std::string>(entries.begin(), entries.end())).first;
  }
  if (!index->second.insert(key).second) return;
  // An empty list first gets its leading ';', so "gold" gives ";gold;" and then "hp" gives
  // ";gold;hp;".
  if (list.empty()) list = ";";
  list.append(key).push_back(';');
}

// A key that its list names but the map of its kind lacks counts as lost. Its backup is copied
// into place if there is one; values still present are never overwritten, even when their backup
// differs.
void TSettings::RestoreLostUserValues(TSection& s) {
  auto listed = [&](const char* listKey) {
    auto list = s.strings.find(listKey);
    return list == s.strings.end() ? std::vector<std::string>() : SplitNameList(list->second);
  };
  int restored = 0;
  // A value lost with no backup left keeps the backup slot as the file had it: the next
  // game save would otherwise write the value's default there.
  int unbacked = 0;
  auto keepBackup = [&](const char* listKey, const std::string& key) {
    // The insert yields true only for a new key, so a key listed twice is counted once.
    unbacked += s.keptBackups[listKey].insert(key).second;
  };
  for (const std::string& key : listed(kStringList)) {
    if (s.strings.count(key)) continue;
    auto backup = s.strings.find(key + "_backup");
    if (backup != s.strings.end())
      s.strings[key] = backup->second, ++restored;
    else
      keepBackup(kStringList, key);
  }
  for (const std::string& key : listed(kIntList)) {
    if (s.ints.count(key)) continue;
    auto backup = s.ints.find(key + "_backup");
    if (backup != s.ints.end())
      s.ints[key] = backup->second, ++restored;
    else
      keepBackup(kIntList, key);
  }
  for (const std::string& key : listed(kBinaryList)) {
    if (s.binaries.count(key)) continue;
    auto backup = s.binaries.find(key + "_backup");
    if (backup == s.binaries.end()) {
      keepBackup(kBinaryList, key);
      continue;
    }
    const std::string_view bytes = BinaryBlockBytes(*backup->second);
    s.binaries[key] = MakeBinaryBlock(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ++restored;
  }
  if (restored)
    LogError("settings: %d saved values of %s were lost with damaged records; their backups stand in", restored,
             s.name.c_str());
  if (unbacked)
    LogError("settings: %d saved values of %s were lost with damaged records and have no backup", unbacked,
             s.name.c_str());
}

// Here it is unknown which values were hit, so every listed key is marked, present or not. Only
// newly marked keys are counted, and a repeated call with the same lists logs nothing.
void TSettings::KeepBackupsOfListedValues(TSection& s) {
  size_t kept = 0;
  for (const char* listKey : {kStringList, kIntList, kBinaryList}) {
    auto list = s.strings.find(listKey);
    if (list == s.strings.end()) continue;
    for (std::string& key : SplitNameList(list->second)) kept += s.keptBackups[listKey].insert(std::move(key)).second;
  }
  if (kept)
    LogError(
        "settings: the damage in the file of %s could not be placed; the backups of its %zu saved values are kept "
        "as they are until a save has written the file whole",
        s.name.c_str(), kept);
}

bool TSettings::SetUserString(const std::string& key, const std::string& value, std::string* refusal) {
  if (std::string why = NulRefusal(key, value, mCurrentUser); !why.empty()) return RefuseUserValue(why, refusal);
  // Compared before the store, while the old value can still be read. A missing string reads as
  // "", so storing "" over a lost value counts as no change and its backup stays kept.
  const bool changed = GetUserString(key, "") != value;
  return StoreUserValue(EUserValue::String, kStringList, key, value.size(), refusal, [&] {
    if (changed) ReleaseKeptBackup(kStringList, key);
    SetString(key, value, mCurrentUser);
  });
}

bool TSettings::SetUserInt(const std::string& key, int value, std::string* refusal) {
  if (std::string why = NulRefusal(key, "", mCurrentUser); !why.empty()) return RefuseUserValue(why, refusal);
  // As with strings, a missing int reads as 0, so storing 0 does not release a kept backup.
  const bool changed = GetUserInt(key, 0) != value;
  return StoreUserValue(EUserValue::Int, kIntList, key, sizeof(int32_t), refusal, [&] {
    if (changed) ReleaseKeptBackup(kIntList, key);
    SetInt(key, value, mCurrentUser);
  });
}

bool TSettings::SetUserBinary(const std::string& key, uint32_t size, const void* bytes, std::string* refusal) {
  // A null pointer is turned away whatever the size, and refusal is left unset.
  if (!bytes) return false;
  if (std::string why = NulRefusal(key, "", mCurrentUser); !why.empty()) return RefuseUserValue(why, refusal);
  const SBinary* old = GetBinary(key, mCurrentUser);
  // A missing block always counts as changed, even when the new one has size 0; otherwise length
  // and bytes are both compared.
  const bool changed = !old || BinaryBlockBytes(*old) != std::string_view(static_cast<const char*>(bytes), size);
  return StoreUserValue(EUserValue::Binary, kBinaryList, key, size, refusal, [&] {
    if (changed) ReleaseKeptBackup(kBinaryList, key);
    SetBinaryCopy(key, bytes, size, mCurrentUser);
  });
}

// From here on BackupUserValues may overwrite the key's backup slot again.
void TSettings::ReleaseKeptBackup(const char* listKey, const std::string& key) {
  TSection* s = FindSection(mCurrentUser);
  if (!s) return;
  auto kept = s->keptBackups.find(listKey);
  if (kept != s->keptBackups.end()) kept->second.erase(key);
}

bool TSettings::IsBackupKept(const char* listKey, const std::string& key) const {
  const TSection* s = FindSection(mCurrentUser);
  if (!s) return false;
  auto kept = s->keptBackups.find(listKey);
  return kept != s->keptBackups.end() && kept->second.count(key);
}

// The keys come from a split copy of each list, so writing to the section does not disturb the
// loops. A binary value that is missing or empty leaves its earlier backup in place.
void TSettings::BackupUserValues() {
  for (const std::string& key : SplitNameList(GetUserString(kStringList, "")))
    if (!IsBackupKept(kStringList, key)) SetString(key + "_backup", GetUserString(key, ""), mCurrentUser);
  std::vector<uint8_t> block;
  for (const std::string& key : SplitNameList(GetUserString(kBinaryList, "")))
    if (!IsBackupKept(kBinaryList, key) && GetUserBinary(key, block))
      SetBinaryCopy(key + "_backup", block.data(), block.size(), mCurrentUser);
  for (const std::string& key : SplitNameList(GetUserString(kIntList, "")))
    if (!IsBackupKept(kIntList, key)) SetInt(key + "_backup", GetUserInt(key, 0), mCurrentUser);
}

// Where no backup exists, a string becomes "" and an int becomes 0, while a binary value stays as
// it is.
void TSettings::RestoreUserValues() {
  for (const std::string& key : SplitNameList(GetUserString(kStringList, "")))
    SetString(key, GetUserString(key + "_backup", ""), mCurrentUser);
  std::vector<uint8_t> block;
  for (const std::string& key : SplitNameList(GetUserString(kBinaryList, "")))
    if (GetUserBinary(key + "_backup", block)) SetBinaryCopy(key, block.data(), block.size(), mCurrentUser);
  for (const std::string& key : SplitNameList(GetUserString(kIntList, "")))
    SetInt(key, GetUserInt(key + "_backup", 0), mCurrentUser);
}

// Picks out the keys this store uses for itself, and those with a ';', which a list would split
// into two entries.
bool TSettings::IsStoreKeptKey(const std::string& key) {
  static const char* const kKept[] = {kStringList, kIntList, kBinaryList, "save", "set_owner", "set_check"};
  for (const char* kept : kKept)
    if (key == kept) return true;
  constexpr std::string_view kBackup = "_backup";
  // The length test must come first: the unsigned subtraction would wrap for a shorter key.
  // "gold_backup" has 11 characters, so the comparison starts at 4.
  if (key.size() >= kBackup.size() && key.compare(key.size() - kBackup.size(), kBackup.size(), kBackup) == 0)
    return true;
  return key.find(';') != std::string::npos;
}

// The lists and backups are ordinary records here and count too. A string "abc" under "name" adds
// the overhead plus 4 plus 3 bytes.
size_t TSettings::UserFileBytes() const {
  const TSection* s = FindSection(mCurrentUser);
  if (!s) return 0;
  size_t bytes = 0;
  for (const auto& [key, value] : s->ints) bytes += kSetRecordOverhead + key.size() + sizeof value;
  for (const auto& [key, value] : s->floats) bytes += kSetRecordOverhead + key.size() + sizeof value;
  for (const auto& [key, value] : s->strings) bytes += kSetRecordOverhead + key.size() + value.size();
  for (const auto& [key, value] : s->binaries) bytes += kSetRecordOverhead + key.size() + value->Size();
  return bytes;
}

// Shares its key with MarkSaveSuccess, so whichever ran last decides what is read.
void MarkSavePending(TSettings& settings) { settings.SetString("save", "no", settings.GetCurrentUser()); }

void MarkSaveSuccess(TSettings& settings) { settings.SetString("save", "success", settings.GetCurrentUser()); }
