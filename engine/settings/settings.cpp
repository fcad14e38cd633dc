#include "engine/settings/settings.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>

#include "engine/binary/binary.h"
#include "engine/settings/binary_block.h"
#include "engine/settings/set_file.h"
#include "engine/util/string_util.h"
#include "platform/fs/files.h"
#include "platform/fs/folders.h"
#include "platform/runtime/log.h"

namespace {

const std::string kDefault = "default";

// The copy of these damaged bytes kept by an earlier load, or empty: a file read twice
// (at start-up and again when its game loads) is kept aside once.
std::string FindDamagedCopy(const std::string& file, const std::string& bytes) {
  const size_t slash = file.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : file.substr(0, slash);
  const std::string prefix = file.substr(slash == std::string::npos ? 0 : slash + 1) + ".damaged-";
  for (const std::string& name : ListFolder(folder)) {
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    std::string kept;
    std::error_code error;
    if (std::filesystem::file_size(folder + "/" + name, error) != bytes.size() || error) continue;
    if (ReadWholeFile(folder + "/" + name, kept) == EReadResult::Ok && kept == bytes) return folder + "/" + name;
  }
  return {};
}

// A name not yet in use for a damaged file kept next to it: "<file>.damaged-<UTC time>".
std::string DamagedCopyName(const std::string& file) {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  std::string copy = file + ".damaged-" + stamp;
  for (int n = 2; PathExists(copy); ++n) copy = file + ".damaged-" + stamp + "-" + std::to_string(n);
  return copy;
}

// Keeps the bytes of a file that did not read whole next to it, before anything is
// saved over it. The copy's path, or empty when it could not be written.
std::string KeepDamagedCopy(const std::string& file, const std::string& bytes) {
  std::string earlier = FindDamagedCopy(file, bytes);
  if (!earlier.empty()) return earlier;
  const std::string copy = DamagedCopyName(file);
  return WriteFileAtomic(copy, bytes) ? copy : std::string();
}

ESaveFailure SaveFailureOf(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return ESaveFailure::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM: return ESaveFailure::NotPermitted;
    case EISDIR:
    case ENOTDIR:
    case EBUSY: return ESaveFailure::NotAFile;
    default: return ESaveFailure::Other;
  }
}

template <typename Map, typename Value>
Value Lookup(const Map& map, const std::string& key, Value def) {
  auto found = map.find(key);
  return found == map.end() ? def : found->second;
}

}  // namespace

void TSettings::TSection::Clear() {
  ints.clear();
  floats.clear();
  strings.clear();
  binaries.clear();
  listedKeys.clear();
  userFileBytes = kUncounted;
  unsavedBytes.clear();
}

int64_t TSettings::TSection::UnsavedTotal() const {
  int64_t total = 0;
  for (const auto& [key, bytes] : unsavedBytes) total += bytes;
  return total;
}

std::string GetUserDataFolder() { return AppDataFolder(); }

bool IsStorableText(const std::string& text) { return text.find('\0') == std::string::npos; }

// A key or text holding a NUL would be read back cut at it: a key as another key (and a
// key list naming it would lose every entry after it), a text without its tail.
std::string NulRefusal(const std::string& key, const std::string& text, const std::string& section) {
  if (IsStorableText(key) && IsStorableText(text)) return std::string();
  return FormatString("%.64s in %s is refused: its key or value holds a NUL byte", PrintableText(key).c_str(),
                      section.c_str());
}

bool IsRefusedForNul(const std::string& key, const std::string& text, const std::string& section) {
  const std::string refusal = NulRefusal(key, text, section);
  if (refusal.empty()) return false;
  LogError("settings: %s", refusal.c_str());
  return true;
}

bool IsProfileFileNumber(const std::string& text) {
  return IsPlainNumber(text) && text.size() <= 9 && std::stol(text) > 0;
}

// A profile's file is named by a number; anything else could lead out of the folder, and
// an empty one would name the hidden file ".set".
bool IsPlainNumber(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

TSettings::~TSettings() = default;

TSettings::TSection* TSettings::FindSection(const std::string& name) {
  auto found = mSections.find(name);
  return found == mSections.end() ? nullptr : found->second.get();
}

const TSettings::TSection* TSettings::FindSection(const std::string& name) const {
  auto found = mSections.find(name);
  return found == mSections.end() ? nullptr : found->second.get();
}

bool TSettings::IsNewSection(const std::string& name) const { return FindSection(name) == nullptr; }

int TSettings::GetInt(const std::string& key, int def, const std::string& section) const {
  const TSection* s = FindSection(section);
  return s ? Lookup(s->ints, key, def) : def;
}

float TSettings::GetFloat(const std::string& key, float def, const std::string& section) const {
  const TSection* s = FindSection(section);
  return s ? Lookup(s->floats, key, def) : def;
}

std::string TSettings::GetString(const std::string& key, const std::string& def, const std::string& section) const {
  const TSection* s = FindSection(section);
  return s ? Lookup(s->strings, key, def) : def;
}

SBinary* TSettings::GetBinary(const std::string& key, const std::string& section) const {
  const TSection* s = FindSection(section);
  if (!s) return nullptr;
  auto found = s->binaries.find(key);
  return found == s->binaries.end() ? nullptr : found->second.get();
}

std::vector<uint8_t> TSettings::GetBinaryCopy(const std::string& key, const std::string& section) const {
  const SBinary* block = GetBinary(key, section);
  if (!block) return {};
  std::string_view bytes = BinaryBlockBytes(*block);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void TSettings::SetInt(const std::string& key, int value, const std::string& section) {
  if (IsRefusedForNul(key, "", section)) return;
  if (TSection* s = FindSection(section))
    s->ints[key] = value, s->userFileBytes = TSection::kUncounted;
  else
    LogError("settings: no section %s for %s", section.c_str(), key.c_str());
}

void TSettings::SetFloat(const std::string& key, float value, const std::string& section) {
  if (IsRefusedForNul(key, "", section)) return;
  if (TSection* s = FindSection(section))
    s->floats[key] = value, s->userFileBytes = TSection::kUncounted;
  else
    LogError("settings: no section %s for %s", section.c_str(), key.c_str());
}

void TSettings::SetString(const std::string& key, const std::string& value, const std::string& section) {
  if (IsRefusedForNul(key, value, section)) return;
  if (TSection* s = FindSection(section)) {
    s->strings[key] = value;
    s->listedKeys.erase(key);
    s->userFileBytes = TSection::kUncounted;
  } else
    LogError("settings: no section %s for %s", section.c_str(), key.c_str());
}

void TSettings::SetBinary(const std::string& key, std::unique_ptr<SBinary> value, const std::string& section) {
  if (!value || IsRefusedForNul(key, "", section)) return;
  if (TSection* s = FindSection(section))
    s->binaries[key] = std::move(value), s->userFileBytes = TSection::kUncounted;
  else
    LogError("settings: no section %s for %s", section.c_str(), key.c_str());
}

void TSettings::SetBinaryCopy(const std::string& key, const void* bytes, uint32_t size, const std::string& section) {
  SetBinary(key, MakeBinaryBlock(bytes, size), section);
}

std::string TSettings::SectionFileName(const std::string& section) const {
  std::string folder = GetUserDataFolder();
  if (folder.empty()) return {};
  if (section == kDefault) return folder + "/0.set";
  std::string path = GetString(section + "_path", "", kDefault);
  // Only a plain file number: a damaged "_path" such as "../x" would read, save or
  // delete a file outside the player's folder.
  if (!IsProfileFileNumber(path)) {
    LogError("settings: the file number of %s is not a number: %s", section.c_str(), path.c_str());
    return {};
  }
  return folder + "/" + path + ".set";
}

void TSettings::LoadSection(const std::string& section) {
  TSection* s = FindSection(section);
  if (!s) return;
  std::string file = SectionFileName(section);
  // A file grown huge by damage would take the machine's memory to read.
  if (!file.empty() && IsSetFileTooLong(file)) {
    LogError("settings: %s is longer than %llu bytes; section %s is neither read nor saved this run", file.c_str(),
             static_cast<unsigned long long>(kMaxSetFileBytes), section.c_str());
    s->loaded = false;
    s->fileRefused = true;
    NoteSaveFailure(ESaveFailure::NotAFile);
    return;
  }
  std::string bytes;
  EReadResult result = file.empty() ? EReadResult::Unreadable : ReadWholeFile(file, bytes);
  if (result == EReadResult::Unreadable) {
    // A file that exists but cannot be read (its permissions, a read error, no regular
    // file in its place) is left as it is: were the section marked loaded, the next save
    // would write an empty section over the player's file. Its values stay in memory as
    // they were: emptied, a list whose file went unreadable would lose the file numbers
    // of the run, and no profile's intact save could be found any more.
    LogError("settings: section %s is kept unsaved, its file cannot be read", section.c_str());
    s->loaded = false;
    s->fileRefused = true;
    // No save of this section can be made this run: the player is told at once.
    NoteSaveFailure(ESaveFailure::NotAFile);
    return;
  }
  s->Clear();
  s->loaded = true;
  s->fileRefused = false;
  TSetFileCheck check;
  s->readWhole = result != EReadResult::Ok || ReadSetRecords(bytes, *s, file, &check);
  // Damage the reader saw is kept aside before anything is saved over it: the next save
  // would write over records the reader could not vouch for.
  if (!s->readWhole && KeepDamagedFile(*s, file, bytes)) NoteSaveFailure(ESaveFailure::ReadDamaged);
  // After damage in a player's file, a default or a damaged value must never be saved
  // over an intact backup: a lost listed value takes its backup's value again, and when
  // the damage could not be placed the backups are left as they are.
  if (!s->readWhole && section != kDefault) {
    RestoreLostUserValues(*s);
    if (!check.valuesChecked) KeepBackupsOfListedValues(*s);
  }
  // A damaged or lost list must not hide a player whose saved game is still there.
  if (section == kDefault) MendProfileList();
}

bool TSettings::KeepDamagedFile(TSection& s, const std::string& file, const std::string& bytes) {
  std::string copy = KeepDamagedCopy(file, bytes);
  if (!copy.empty()) {
    LogError("settings: %s did not read whole; a copy of it is kept as %s", file.c_str(), copy.c_str());
    return true;
  } else {
    LogError("settings: %s did not read whole and no copy could be kept; section %s is not saved", file.c_str(),
             s.name.c_str());
    s.loaded = false;
    s.fileRefused = true;
    NoteSaveFailure(ESaveFailure::NotAFile);
    return false;
  }
}

void TSettings::SaveSection(const std::string& section) {
  TSection* s = FindSection(section);
  if (!s) return;
  if (!s->loaded) {
    if (s->fileRefused) NoteSaveFailure(ESaveFailure::NotAFile);
    return;
  }
  MakeFolders(GetUserDataFolder());
  std::string file = SectionFileName(section);
  if (file.empty()) {
    LogError("settings: section %s is not saved", section.c_str());
    NoteSaveFailure(ESaveFailure::Other);
    return;
  }
  const std::string bytes = WriteSetFile(*s);
  if (bytes.size() > kMaxSetFileBytes) {
    LogError("settings: section %s is not saved: it would take %zu bytes, more than a save file may hold",
             section.c_str(), bytes.size());
    NoteSaveFailure(ESaveFailure::Other);
    return;
  }
  int error = 0;
  // A write refused after a fatal fault has no error number: the program is ending.
  if (!WriteFileAtomic(file, bytes, &error)) {
    if (error != 0) NoteSaveFailure(SaveFailureOf(error));
    return;
  }
  // The file now holds the section whole: its values are no longer those of a damaged
  // load, and the game saves after this one back them up again. Kept for good, a run
  // after one damaged load was rolled back past every later game save at a crash.
  s->keptBackups.clear();
}

void TSettings::NoteSaveFailure(ESaveFailure failure) {
  if (std::find(mSaveFailuresSeen.begin(), mSaveFailuresSeen.end(), failure) != mSaveFailuresSeen.end()) return;
  mSaveFailuresSeen.push_back(failure);
  mSaveFailuresToTell.push_back(failure);
}

ESaveFailure TSettings::TakeUnreportedSaveFailure() {
  if (mSaveFailuresToTell.empty()) return ESaveFailure::None;
  const ESaveFailure failure = mSaveFailuresToTell.front();
  mSaveFailuresToTell.erase(mSaveFailuresToTell.begin());
  return failure;
}

void TSettings::Save() {
  SaveSection(kDefault);
  if (mCurrentUser != kDefault) SaveSection(mCurrentUser);
}

void TSettings::LoadCurrentSections() {
  LoadSection(kDefault);
  if (mCurrentUser != kDefault) LoadSection(mCurrentUser);
}

void TSettings::SaveDefault() { SaveSection(kDefault); }
