// The one bound on what a player's file holds, checked where a value of the player's
// saved game is stored.

#include "engine/settings/user_file_bound.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "engine/settings/name_list.h"
#include "engine/settings/settings.h"
#include "engine/util/string_util.h"
#include "platform/runtime/log.h"

namespace {

constexpr std::string_view kBackupSuffix = "_backup";

size_t RecordBytes(size_t keyBytes, size_t valueBytes) { return kSetRecordOverhead + keyBytes + valueBytes; }

// A listed value with its backup, which takes the value's size at the next game save.
size_t ListedValueBytes(size_t keyBytes, size_t valueBytes) {
  return RecordBytes(keyBytes, valueBytes) + RecordBytes(keyBytes + kBackupSuffix.size(), valueBytes);
}

std::unordered_set<std::string> ListedIn(const TSettings::TSection& s, const char* listKey) {
  std::unordered_set<std::string> listed;
  auto list = *listKey ? s.strings.find(listKey) : s.strings.end();
  if (list != s.strings.end())
    for (std::string& key : SplitNameList(list->second)) listed.insert(std::move(key));
  return listed;
}

bool IsBackupOf(std::string_view key, const std::unordered_set<std::string>& listed) {
  if (key.size() <= kBackupSuffix.size() || key.substr(key.size() - kBackupSuffix.size()) != kBackupSuffix)
    return false;
  return listed.count(std::string(key.substr(0, key.size() - kBackupSuffix.size()))) != 0;
}

// The records of one of the section's maps, listed values with their backups.
template <typename Map, typename SizeOf>
size_t MapBytes(const TSettings::TSection& s, const char* listKey, const Map& map, SizeOf sizeOf) {
  const std::unordered_set<std::string> listed = ListedIn(s, listKey);
  size_t bytes = 0;
  for (const auto& [key, value] : map) {
    if (IsBackupOf(key, listed)) continue;  // counted with its value
    bytes += listed.count(key) ? ListedValueBytes(key.size(), sizeOf(value)) : RecordBytes(key.size(), sizeOf(value));
  }
  return bytes;
}

}  // namespace

size_t TSettings::CountUserFileBytes(const TSection& s) {
  return MapBytes(s, "int_val_list", s.ints, [](int32_t) { return sizeof(int32_t); }) +
         MapBytes(s, "", s.floats, [](float) { return sizeof(float); }) +
         MapBytes(s, "str_val_list", s.strings, [](const std::string& text) { return text.size(); }) +
         MapBytes(s, "bin_val_list", s.binaries,
                  [](const std::unique_ptr<SBinary>& block) { return static_cast<size_t>(block->Size()); });
}

size_t TSettings::StoredUserValueBytes(EUserValue kind, const std::string& key) const {
  const TSection* s = FindSection(mCurrentUser);
  if (!s) return std::string::npos;
  switch (kind) {
    case EUserValue::Int: return s->ints.count(key) ? sizeof(int32_t) : std::string::npos;
    case EUserValue::String: {
      auto found = s->strings.find(key);
      return found == s->strings.end() ? std::string::npos : found->second.size();
    }
    case EUserValue::Binary: {
      auto found = s->binaries.find(key);
      return found == s->binaries.end() ? std::string::npos : static_cast<size_t>(found->second->Size());
    }
  }
  return std::string::npos;
}

int64_t TSettings::UnsavedBytesBut(const std::string& key) const {
  const TSection* s = FindSection(mCurrentUser);
  if (!s) return 0;
  auto own = s->unsavedBytes.find(key);
  return s->UnsavedTotal() - (own == s->unsavedBytes.end() ? 0 : own->second);
}

// The file as counted (every stored value with its backup) and the growth of the live
// stores, which the next game save writes into it.
static size_t WithUnsaved(size_t counted, int64_t unsaved) {
  return unsaved < 0 ? counted - std::min(counted, static_cast<size_t>(-unsaved)) : counted + unsaved;
}

size_t TSettings::UserFileBytesWith(EUserValue kind, const std::string& key, size_t valueBytes) const {
  const TSection* s = FindSection(mCurrentUser);
  if (!s) return 0;
  if (s->userFileBytes == TSection::kUncounted) s->userFileBytes = CountUserFileBytes(*s);
  size_t bytes = s->userFileBytes;
  const size_t old = StoredUserValueBytes(kind, key);
  if (old != std::string::npos) {
    bytes -= std::min(bytes, ListedValueBytes(key.size(), old));
  } else {
    bytes += key.size() + 1;  // its entry in its list
  }
  return WithUnsaved(bytes + ListedValueBytes(key.size(), valueBytes), UnsavedBytesBut(key));
}

std::string TSettings::UserFileRefusal(const std::string& key, size_t fileBytes) const {
  if (fileBytes <= kMaxUserFileBytes) return std::string();
  // That one store is refused: made, it would keep the whole file (and so every later
  // save of the session) from being written.
  return FormatString("%.64s is not stored for %s: the player's file would take %zu bytes, more than its %zu",
                      PrintableText(key).c_str(), mCurrentUser.c_str(), fileBytes, kMaxUserFileBytes);
}

bool TSettings::StoreUserValue(EUserValue kind, const char* listKey, const std::string& key, size_t valueBytes,
                               std::string* refusal, const std::function<void()>& store) {
  TSection* s = FindSection(mCurrentUser);
  const size_t old = StoredUserValueBytes(kind, key);
  const size_t after = UserFileBytesWith(kind, key, valueBytes);
  // A value that does not grow is stored even in a file already past the bound.
  if (old == std::string::npos || valueBytes > old) {
    std::string why = UserFileRefusal(key, after);
    if (!why.empty()) return RefuseUserValue(std::move(why), refusal);
  }
  const int64_t unsaved = UnsavedBytesBut(key);
  store();
  RegisterUserKey(listKey, key);
  if (!s) return true;
  // The value now in the file holds what its live store had grown by.
  s->unsavedBytes.erase(key);
  s->userFileBytes = WithUnsaved(after, -unsaved);
  return true;
}

bool TSettings::RefuseUserValue(std::string why, std::string* refusal) {
  if (refusal)
    *refusal = std::move(why);
  else
    LogError("settings: %s", why.c_str());
  return false;
}

bool TSettings::ChargeUserFileBytes(const std::string& key, int64_t valueBytes, std::string* refusal) {
  TSection* s = FindSection(mCurrentUser);
  if (!s || valueBytes == 0) return true;
  const int64_t fileBytes = 2 * valueBytes;  // the value and, from the next game save, its backup
  if (valueBytes > 0) {
    if (s->userFileBytes == TSection::kUncounted) s->userFileBytes = CountUserFileBytes(*s);
    std::string why = UserFileRefusal(key, WithUnsaved(s->userFileBytes, s->UnsavedTotal() + fileBytes));
    if (!why.empty()) {
      if (refusal) *refusal = std::move(why);
      return false;
    }
  }
  s->unsavedBytes[key] += fileBytes;
  return true;
}

void TSettings::SettleUserFileBytes(const std::string& key, size_t baseBytes) {
  TSection* s = FindSection(mCurrentUser);
  if (!s) return;
  s->unsavedBytes[key] = 2 * static_cast<int64_t>(baseBytes);
}
