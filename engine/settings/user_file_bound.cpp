// The one bound on what a player's file holds, checked where a value of the player's
// saved game is stored.

#include <string_view>
#include <unordered_set>

#include "engine/settings/name_list.h"
#include "engine/settings/settings.h"
#include "platform/runtime/log.h"

namespace {

constexpr std::string_view kBackupSuffix = "_backup";

size_t RecordBytes(size_t keyBytes, size_t valueBytes) { return kSetRecordOverhead + keyBytes + valueBytes; }

// One of the section's four maps, seen as keys and value sizes.
struct TValueMap {
  const char* listKey;
  std::unordered_set<std::string> listed;
  std::vector<std::pair<std::string_view, size_t>> values;
};

template <typename Map, typename SizeOf>
TValueMap ViewOf(const TSettings::TSection& s, const char* listKey, const Map& map, SizeOf sizeOf) {
  TValueMap view{listKey, {}, {}};
  auto list = *listKey ? s.strings.find(listKey) : s.strings.end();
  if (list != s.strings.end())
    for (std::string& key : SplitNameList(list->second)) view.listed.insert(std::move(key));
  view.values.reserve(map.size());
  for (const auto& [key, value] : map) view.values.emplace_back(key, sizeOf(value));
  return view;
}

bool IsBackupOf(std::string_view key, const std::unordered_set<std::string>& listed) {
  if (key.size() <= kBackupSuffix.size() || key.substr(key.size() - kBackupSuffix.size()) != kBackupSuffix)
    return false;
  return listed.count(std::string(key.substr(0, key.size() - kBackupSuffix.size()))) != 0;
}

}  // namespace

size_t TSettings::UserFileBytesWith(EUserValue kind, const std::string& key, size_t valueBytes) const {
  const TSection* s = FindSection(mCurrentUser);
  if (!s) return 0;
  TValueMap maps[] = {
      ViewOf(*s, "int_val_list", s->ints, [](int32_t) { return sizeof(int32_t); }),
      ViewOf(*s, "bin_val_list", s->binaries,
             [](const std::unique_ptr<SBinary>& b) { return static_cast<size_t>(b->Size()); }),
      ViewOf(*s, "str_val_list", s->strings, [](const std::string& text) { return text.size(); }),
      ViewOf(*s, "", s->floats, [](float) { return sizeof(float); }),
  };
  TValueMap& target = maps[kind == EUserValue::Int ? 0 : kind == EUserValue::Binary ? 1 : 2];
  size_t bytes = 0;
  // The key joins its list, whose text the string map holds.
  if (!target.listed.count(key)) bytes += key.size() + 1;
  target.listed.insert(key);
  for (TValueMap& map : maps) {
    const bool isTarget = &map == &target;
    for (const auto& [name, size] : map.values) {
      if (isTarget && name == key) continue;
      // A listed value's backup takes the value's size at the next game save.
      if (IsBackupOf(name, map.listed)) continue;
      const size_t record = RecordBytes(name.size(), size);
      bytes += map.listed.count(std::string(name)) ? 2 * record : record;
    }
  }
  return bytes + RecordBytes(key.size(), valueBytes) + RecordBytes(key.size() + kBackupSuffix.size(), valueBytes);
}

size_t TSettings::StoredUserValueBytes(EUserValue kind, const std::string& key) const {
  const TSection* s = FindSection(mCurrentUser);
  if (!s) return 0;
  switch (kind) {
    case EUserValue::Int: return s->ints.count(key) ? sizeof(int32_t) : 0;
    case EUserValue::String: {
      auto found = s->strings.find(key);
      return found == s->strings.end() ? 0 : found->second.size();
    }
    case EUserValue::Binary: {
      auto found = s->binaries.find(key);
      return found == s->binaries.end() ? 0 : static_cast<size_t>(found->second->Size());
    }
  }
  return 0;
}

bool TSettings::UserFileHolds(EUserValue kind, const std::string& key, size_t valueBytes) const {
  if (valueBytes <= StoredUserValueBytes(kind, key)) return true;  // nothing grows
  const size_t bytes = UserFileBytesWith(kind, key, valueBytes);
  if (bytes <= kMaxUserFileBytes) return true;
  // That one value is refused: stored, it would keep the whole file (and every later
  // save of the session) from being written.
  LogError("settings: %.64s is not stored for %s: the player's file would take %zu bytes, more than its %zu",
           key.c_str(), mCurrentUser.c_str(), bytes, kMaxUserFileBytes);
  return false;
}
