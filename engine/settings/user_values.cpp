#include "engine/settings/settings.h"

#include "engine/settings/name_list.h"

namespace {
const char* const kStringList = "str_val_list";
const char* const kIntList = "int_val_list";
const char* const kBinaryList = "bin_val_list";
}  // namespace

std::string TSettings::GetUserString(const std::string& key, const std::string& def) const {
  return GetString(key, def, mCurrentUser);
}

int TSettings::GetUserInt(const std::string& key, int def) const { return GetInt(key, def, mCurrentUser); }

bool TSettings::GetUserBinary(const std::string& key, std::vector<uint8_t>& bytes) const {
  std::vector<uint8_t> copy = GetBinaryCopy(key, mCurrentUser);
  if (copy.empty()) return false;
  bytes = std::move(copy);
  return true;
}

void TSettings::RegisterUserKey(const char* listKey, const std::string& key) {
  std::string list = GetUserString(listKey, "");
  if (NameListContains(list, key)) return;
  SetString(listKey, AppendToNameList(list, key), mCurrentUser);
}

void TSettings::SetUserString(const std::string& key, const std::string& value) {
  SetString(key, value, mCurrentUser);
  RegisterUserKey(kStringList, key);
}

void TSettings::SetUserInt(const std::string& key, int value) {
  SetInt(key, value, mCurrentUser);
  RegisterUserKey(kIntList, key);
}

void TSettings::SetUserBinary(const std::string& key, uint32_t size, const void* bytes) {
  if (!bytes) return;
  SetBinaryCopy(key, bytes, size, mCurrentUser);
  RegisterUserKey(kBinaryList, key);
}

void TSettings::BackupUserValues() {
  for (const std::string& key : SplitNameList(GetUserString(kStringList, "")))
    SetString(key + "_backup", GetUserString(key, ""), mCurrentUser);
  std::vector<uint8_t> block;
  for (const std::string& key : SplitNameList(GetUserString(kBinaryList, "")))
    if (GetUserBinary(key, block)) SetBinaryCopy(key + "_backup", block.data(), block.size(), mCurrentUser);
  for (const std::string& key : SplitNameList(GetUserString(kIntList, "")))
    SetInt(key + "_backup", GetUserInt(key, 0), mCurrentUser);
}

void TSettings::RestoreUserValues() {
  for (const std::string& key : SplitNameList(GetUserString(kStringList, "")))
    SetString(key, GetUserString(key + "_backup", ""), mCurrentUser);
  std::vector<uint8_t> block;
  for (const std::string& key : SplitNameList(GetUserString(kBinaryList, "")))
    if (GetUserBinary(key + "_backup", block)) SetBinaryCopy(key, block.data(), block.size(), mCurrentUser);
  for (const std::string& key : SplitNameList(GetUserString(kIntList, "")))
    SetInt(key, GetUserInt(key + "_backup", 0), mCurrentUser);
}

void MarkSavePending(TSettings& settings) { settings.SetString("save", "no", settings.GetCurrentUser()); }

void MarkSaveSuccess(TSettings& settings) { settings.SetString("save", "success", settings.GetCurrentUser()); }
