#pragma once
// A settings store on a fresh data folder of its own, and .set record builders.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/settings/settings.h"
#include "tests/support/test_support.h"

// The data folder does not exist until something creates it.
class SettingsFolder {
 public:
  SettingsFolder() { setenv("KV_DATA_DIR", path().c_str(), 1); }
  ~SettingsFolder() { unsetenv("KV_DATA_DIR"); }
  std::filesystem::path path() const { return dir.path() / "data"; }
  std::string File(const std::string& name) const { return (path() / name).string(); }
  std::string Read(const std::string& name) const { return testing_support::ReadFile(path() / name); }
  void Write(const std::string& name, const std::string& bytes) const { dir.Write("data/" + name, bytes); }

  testing_support::TempDir dir;
};

inline std::string U32(uint32_t v) {
  std::string s;
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}
inline std::string Counted(const std::string& t) { return U32(static_cast<uint32_t>(t.size())) + t; }
inline std::string IntRecord(const std::string& key, int32_t v) {
  return "\x01" + Counted(key) + U32(static_cast<uint32_t>(v));
}
inline std::string TextRecord(const std::string& key, const std::string& v) {
  return "\x03" + Counted(key) + Counted(v);
}
