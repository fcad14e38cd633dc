/*
 * Tries the candidate folders in turn and changes into the first that holds the content.
 * FindContentFolder only queries the file system; EnterContentFolder alters the working folder of
 * the whole process, so it has to run before content is read by relative paths.
 */
#include "platform/fs/content_folder.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/runtime/log.h"

namespace {

constexpr char kContentName[] = "assets";
constexpr char kInstalledBelow[] = "/../share/kestrivon2";

bool HoldsContent(const std::string& folder) {
  struct stat info;
  // WorkingFolder returns an empty string on failure; without the first test that would probe
  // "/assets".
  return !folder.empty() && stat((folder + "/" + kContentName).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // For "/game" the folder is "/", not the empty string that substr would give.
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string OwnExecutable() {
  char path[PATH_MAX];
  // readlink adds no terminator, so the string is built from the returned length.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return {};
  return std::string(path, static_cast<size_t>(length));
}

std::string WorkingFolder() {
  char path[PATH_MAX];
  return getcwd(path, sizeof path) ? std::string(path) : std::string();
}

}  // namespace

std::string FindContentFolder(const std::string& workingFolder, const std::string& executable) {
  if (HoldsContent(workingFolder)) return workingFolder;
  // FolderOf would turn an empty path into "." and send the search back to the working folder.
  if (executable.empty()) return {};
  const std::string beside = FolderOf(executable);
  if (HoldsContent(beside)) return beside;
  const std::string installed = beside + kInstalledBelow;
  if (HoldsContent(installed)) return installed;
  return {};
}

bool EnterContentFolder() {
  const std::string working = WorkingFolder();
  const std::string executable = OwnExecutable();
  const std::string folder = FindContentFolder(working, executable);
  if (folder.empty()) {
    LogError("Content: no \"%s\" folder in %s, beside %s or in %s%s", kContentName, working.c_str(),
             executable.c_str(), FolderOf(executable).c_str(), kInstalledBelow);
    return false;
  }
  if (folder != working && chdir(folder.c_str()) != 0) {
    LogError("Content: cannot enter %s: %s", folder.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}
