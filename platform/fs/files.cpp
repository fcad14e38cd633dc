#include "platform/fs/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/crash/crash_flag.h"
#include "platform/runtime/log.h"

namespace {

std::string ParentFolder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Makes a finished rename survive a power loss; failure here loses no data.
void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

constexpr char kTempMarker[] = ".tmp-";
constexpr size_t kTempRandomLength = 6;  // the XXXXXX of mkstemp

// A descriptor held from start-up so that a save never fails for want of one: when the
// process has used up its descriptors, the save gives this one back, makes its
// temporary file in its place and takes it again afterwards.
int OpenReserve() { return open("/dev/null", O_RDONLY | O_CLOEXEC); }

std::atomic<int> g_reserveDescriptor{OpenReserve()};

int MakeTempFile(std::string& temp) {
  const std::string pattern = temp;  // a failed mkstemp may leave its pattern filled in
  int fd = mkstemp(temp.data());
  if (fd >= 0 || (errno != EMFILE && errno != ENFILE)) return fd;
  const int reserve = g_reserveDescriptor.exchange(-1);
  if (reserve < 0) {
    errno = EMFILE;
    return -1;
  }
  close(reserve);
  temp = pattern;
  return mkstemp(temp.data());
}

// Takes the reserve again once the save has closed its files.
void RestoreReserve() {
  if (g_reserveDescriptor.load() >= 0) return;
  const int fd = OpenReserve();
  int none = -1;
  if (fd >= 0 && !g_reserveDescriptor.compare_exchange_strong(none, fd)) close(fd);
}

}  // namespace

EReadResult ReadWholeFile(const std::string& path, std::string& content) {
  content.clear();
  // Opened without blocking: a pipe or device in a file's place must not stop the
  // program in open() or read(); only regular files are read.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return EReadResult::Missing;
    LogError("cannot open %s: %s", path.c_str(), strerror(errno));
    return EReadResult::Unreadable;
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    LogError("cannot read %s: it is not a regular file", path.c_str());
    close(fd);
    return EReadResult::Unreadable;
  }
  char buffer[16384];
  for (;;) {
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      LogError("cannot read %s: %s", path.c_str(), strerror(errno));
      close(fd);
      content.clear();
      return EReadResult::Unreadable;
    }
    content.append(buffer, static_cast<size_t>(got));
  }
  close(fd);
  return EReadResult::Ok;
}

bool WriteFileAtomic(const std::string& path, const void* data, size_t size, int* failure) {
  // Nothing is logged either: after a fatal fault the logger may be broken too.
  if (ProcessCrashed()) return false;
  std::string temp = path + kTempMarker + std::string(kTempRandomLength, 'X');
  int fd = MakeTempFile(temp);
  if (fd < 0) {
    const int error = errno;
    RestoreReserve();
    LogError("cannot create a temporary file for %s: %s", path.c_str(), strerror(error));
    if (failure) *failure = error;
    return false;
  }
  int error = 0;
  if (!WriteAll(fd, static_cast<const char*>(data), size) || fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    RestoreReserve();
    LogError("cannot write %s: %s", path.c_str(), strerror(error));
    unlink(temp.c_str());
    if (failure) *failure = error;
    return false;
  }
  SyncFolder(ParentFolder(path));
  RestoreReserve();
  return true;
}

int RemoveStaleWriteTemps(const std::string& folder, const std::string& finalSuffix, int minAgeSeconds) {
  if (ProcessCrashed()) return 0;
  const std::string marker = finalSuffix + kTempMarker;
  const std::time_t now = std::time(nullptr);
  int removed = 0;
  for (const std::string& name : ListFolder(folder)) {
    if (name.size() < marker.size() + kTempRandomLength) continue;
    if (name.compare(name.size() - kTempRandomLength - marker.size(), marker.size(), marker) != 0) continue;
    std::string path = folder + "/" + name;
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || now - info.st_mtime < minAgeSeconds) continue;
    if (unlink(path.c_str()) == 0) {
      ++removed;
      LogWarning("removed %s, left by a save that was cut off", path.c_str());
    }
  }
  return removed;
}

bool MakeFolders(const std::string& path) {
  if (path.empty() || ProcessCrashed()) return false;
  struct stat info;
  if (stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  std::string parent = ParentFolder(path);
  if (parent != path && parent != "." && parent != "/") MakeFolders(parent);
  if (mkdir(path.c_str(), 0777) == 0 || errno == EEXIST) return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
  return false;
}

bool PathExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool RemoveFile(const std::string& path) { return !ProcessCrashed() && unlink(path.c_str()) == 0; }

std::vector<std::string> ListFolder(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) {
    if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0) continue;
    names.emplace_back(entry->d_name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}
