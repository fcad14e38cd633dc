#pragma once
// Whole-file reads and writes for saved data. A write replaces its file atomically:
// whatever happens to the process, the file holds either its old or its new content.
// Once a fatal fault has been seen (ProcessCrashed) every function here that would
// change the disk does nothing and reports failure.

#include <cstddef>
#include <string>
#include <vector>

enum class EReadResult {
  Ok,
  Missing,     // no file of that name (nor its folder)
  Unreadable,  // it exists, but could not be read whole
};

EReadResult ReadWholeFile(const std::string& path, std::string& content);

// Writes into a temporary file in the same folder, flushes it to the disk and renames it
// over path, so that a crash or a full disk mid-write never leaves a truncated file in
// place of the old one. False (with a logged error) when anything fails; path is then
// untouched, and *error (when given) holds the errno of the step that failed.
bool WriteFileAtomic(const std::string& path, const void* data, size_t size, int* error = nullptr);
inline bool WriteFileAtomic(const std::string& path, const std::string& content, int* error = nullptr) {
  return WriteFileAtomic(path, content.data(), content.size(), error);
}

// Deletes the temporary files that WriteFileAtomic leaves behind when the process is
// killed while writing: in folder, names "<name><finalSuffix>.tmp-XXXXXX" last changed at
// least minAgeSeconds ago. Returns how many were deleted.
int RemoveStaleWriteTemps(const std::string& folder, const std::string& finalSuffix, int minAgeSeconds);

// Creates the folder and its missing parents; true when it exists afterwards.
bool MakeFolders(const std::string& path);

bool PathExists(const std::string& path);
bool IsRegularFile(const std::string& path);
// Deletes a file; false when it could not be deleted (a missing file included).
bool RemoveFile(const std::string& path);

// The names in a folder (without "." and ".."), sorted byte-wise; empty when the
// folder cannot be read.
std::vector<std::string> ListFolder(const std::string& folder);
