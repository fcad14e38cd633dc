/*
 * Gives tests temporary folders, captured log messages, environment overrides and file reading.
 * The folder, log and environment helpers do their work in the constructor and undo it in the
 * destructor, so their scope decides how long the change lasts. The log sink and the environment
 * belong to the whole process.
 */
#include "tests/support/test_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace testing_support {

TempDir::TempDir() {
  // mkdtemp replaces the six X characters in place, so it needs a writable string and not a
  // constant.
  std::string pattern = (std::filesystem::temp_directory_path() / "kvtest-XXXXXX").string();
  char* made = mkdtemp(pattern.data());
  path_ = made ? std::filesystem::path(made) : std::filesystem::temp_directory_path();
}

TempDir::~TempDir() {
  // The overload taking an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::Write(const std::string& relative, const std::string& content) const {
  std::filesystem::path file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  out << content;
  return file;
}

LogCapture::LogCapture() {
  // The sink holds a pointer to this object, so the destructor must take it away before the lists
  // are gone. Errors land in both lists.
  SetLogSink([this](LogLevel level, const std::string& text) {
    all_.push_back(text);
    if (level == LogLevel::Error) errors_.push_back(text);
  });
}

LogCapture::~LogCapture() { SetLogSink({}); }

bool LogCapture::Contains(const std::string& fragment) const {
  for (const std::string& line : all_)
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

std::filesystem::path SourceDir() {
  if (const char* dir = std::getenv("KV_SOURCE_DIR")) return dir;
  return std::filesystem::current_path();
}

std::filesystem::path BuildDir() {
  if (const char* dir = std::getenv("KV_BUILD_DIR")) return dir;
  return std::filesystem::current_path();
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  // The old value is copied, because the pointer from getenv may not survive the setenv below.
  if (const char* old = std::getenv(name)) old_ = old;
  if (value) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

ScopedEnv::~ScopedEnv() {
  // An unset variable is removed again and not left as an empty string.
  if (old_) {
    setenv(name_, old_->c_str(), 1);
  } else {
    unsetenv(name_);
  }
}

}  // namespace testing_support
