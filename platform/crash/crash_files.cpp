/*
 * Opens and writes the crash log and numbered dump files using fixed buffers and plain file
 * descriptors, with no heap use of its own. The folders must be set, and the backtrace preloaded,
 * before a fault occurs.
 */
#include "platform/crash/crash_files.h"

#include <cerrno>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/crash/signal_safe_text.h"

namespace {

constexpr size_t kFolderCapacity = 1024;
char g_desktopFolder[kFolderCapacity];
char g_appDataFolder[kFolderCapacity];
constexpr int kMaxDumpNumber = 100000;

void CopyText(char* target, size_t capacity, const char* source) {
  TSignalSafeText text(target, capacity);
  text.Add(source);
}

int OpenLogIn(const char* folder, char* folderOut, size_t folderCapacity) {
  // An empty folder means it was not set; going on would try "/dump.log" in the root directory.
  if (!folder[0]) return -1;
  char path[kFolderCapacity + 16];
  TSignalSafeText(path, sizeof path).Add(folder).Add("/dump.log");
  int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  // The caller's folder is filled only on success, so it names the place where the log really
  // opened.
  if (fd >= 0) CopyText(folderOut, folderCapacity, folder);
  return fd;
}

}  // namespace

void SetCrashFolders(const char* desktopFolder, const char* appDataFolder) {
  CopyText(g_desktopFolder, sizeof g_desktopFolder, desktopFolder ? desktopFolder : "");
  CopyText(g_appDataFolder, sizeof g_appDataFolder, appDataFolder ? appDataFolder : "");
}

int OpenCrashLog(char* folder, size_t folderCapacity) {
  int fd = OpenLogIn(g_desktopFolder, folder, folderCapacity);
  if (fd < 0) fd = OpenLogIn(g_appDataFolder, folder, folderCapacity);
  return fd;
}

int CreateNumberedDumpFile(const char* dumpBase, char* name, size_t nameCapacity) {
  for (int n = 0; n < kMaxDumpNumber; ++n) {
    TSignalSafeText text(name, nameCapacity);
    text.Add(dumpBase).Add("_call_stack").Decimal(n).Add(".dmp");
    // O_EXCL makes "first free number" race-free against another crashing instance.
    int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) return fd;
    // Any other error, such as a missing folder, would recur for every number, so the search
    // stops.
    if (errno != EEXIST) return -1;
  }
  return -1;
}

void WriteBacktrace(int fd) {
  void* frames[64];
  int count = backtrace(frames, 64);
  backtrace_symbols_fd(frames, count, fd);
}

// The first backtrace call may load a library and allocate memory, so it is made ahead of time
// rather than inside a crash handler.
void PreloadBacktrace() {
  void* frames[4];
  backtrace(frames, 4);
}

// A write may accept only part of the data, so the loop goes on with the rest; an interrupted call
// is repeated, and other errors drop what remains.
void WriteAll(int fd, const char* data, size_t length) {
  while (length > 0) {
    ssize_t written = write(fd, data, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += written;
    length -= static_cast<size_t>(written);
  }
}
