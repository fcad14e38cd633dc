#pragma once
// Shared helpers for the test programs.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/log.h"

namespace testing_support {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file below the folder, creating its parent folders.
  std::filesystem::path Write(const std::string& relative, const std::string& content) const;

 private:
  std::filesystem::path path_;
};

// Collects log messages while alive; restores the default sink afterwards.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  const std::vector<std::string>& errors() const { return errors_; }
  const std::vector<std::string>& all() const { return all_; }
  bool Contains(const std::string& fragment) const;

 private:
  std::vector<std::string> errors_;
  std::vector<std::string> all_;
};

// Sets (or, given null, clears) an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The repository's root folder (tests run from there, but this does not rely on it).
std::filesystem::path SourceDir();
// The build folder, where tests may leave pictures for a person to look at.
std::filesystem::path BuildDir();

std::string ReadFile(const std::filesystem::path& path);

}  // namespace testing_support
