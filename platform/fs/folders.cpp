/*
 * Looks up per-user folders, trying environment variables first and the account's home folder
 * second. Results are only computed, not created on disk, and an empty string carries a failed
 * home lookup up to the caller.
 */
#include "platform/fs/folders.h"

#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

// The size check preserves the root folder: "///" becomes "/", not an empty string, which would
// read as no folder.
std::string StripTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string HomeFolder() {
  if (const char* home = NonEmptyEnv("HOME")) return StripTrailingSlashes(home);
  // The entry lies in storage that a later getpwuid call may overwrite, so its path is copied at
  // once.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
    return StripTrailingSlashes(entry->pw_dir);
  return {};
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string AppDataFolder() {
  if (const char* redirected = NonEmptyEnv("KV_DATA_DIR")) return StripTrailingSlashes(redirected);
  // Relative values of XDG_DATA_HOME are invalid and ignored.
  const char* xdg = NonEmptyEnv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return StripTrailingSlashes(xdg) + "/Kestrivon2";
  std::string home = HomeFolder();
  if (home.empty()) return {};
  // A home of "/" is dropped from the join, giving "/.local/share/Kestrivon2" rather than a double
  // slash.
  return (home == "/" ? "" : home) + "/.local/share/Kestrivon2";
}

std::string DesktopFolder() {
  if (const char* redirected = NonEmptyEnv("KV_DESKTOP_DIR")) return StripTrailingSlashes(redirected);
  std::string home = HomeFolder();
  if (!home.empty()) {
    std::string desktop = (home == "/" ? "" : home) + "/Desktop";
    if (IsFolder(desktop)) return desktop;
  }
  return AppDataFolder();
}
