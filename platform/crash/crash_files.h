#pragma once
// Where crash reports go: "dump.log" in the desktop folder, or in the application
// data folder when the desktop one cannot be opened; beside it a backtrace file in
// place of a minidump, named "<folder>/dump__call_stack<n>.dmp" with the first free n.
// The folders are copied in at start-up so that nothing is allocated while crashing.

#include <cstddef>

void SetCrashFolders(const char* desktopFolder, const char* appDataFolder);

// Opens "dump.log" for appending (creating it when missing). Writes the folder that
// was used into `folder`. Returns a file descriptor, or -1 when neither folder works.
int OpenCrashLog(char* folder, size_t folderCapacity);

// Creates the backtrace file "<dumpBase>_call_stack<n>.dmp" for the first n whose file
// does not exist yet and returns its descriptor (-1 on failure).
int CreateNumberedDumpFile(const char* dumpBase, char* name, size_t nameCapacity);

// Writes the current thread's call stack, one frame a line.
void WriteBacktrace(int fd);

// Loads what the backtrace needs ahead of time: the first backtrace() may allocate.
void PreloadBacktrace();

// write(2) until everything is written or an error occurs.
void WriteAll(int fd, const char* data, size_t length);
