#pragma once
// A working asset folder for tests that start the whole engine: the shipped folders
// linked in (all but those left out), so that a test can leave a folder out or, in the
// folders it opens, add or replace single files.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace testing_support {

inline bool IsListed(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& listed : names)
    if (listed == name) return true;
  return false;
}

inline void LinkEntry(const std::filesystem::directory_entry& entry, const std::filesystem::path& target) {
  if (entry.is_directory()) {
    std::filesystem::create_directory_symlink(entry.path(), target);
  } else {
    std::filesystem::create_symlink(entry.path(), target);
  }
}

// Fills `assets` with links to the shipped folders and files; the folders named in
// `opened` become real folders whose entries are linked one by one.
inline void MirrorShippedAssets(const std::filesystem::path& assets, const std::vector<std::string>& leftOut = {},
                                const std::vector<std::string>& opened = {}) {
  namespace fs = std::filesystem;
  const fs::path source = SourceDir() / "assets";
  fs::create_directories(assets);
  for (const fs::directory_entry& entry : fs::directory_iterator(source)) {
    const std::string name = entry.path().filename().string();
    if (IsListed(leftOut, name)) continue;
    if (!IsListed(opened, name)) {
      LinkEntry(entry, assets / name);
      continue;
    }
    fs::create_directory(assets / name);
    for (const fs::directory_entry& inner : fs::directory_iterator(entry.path()))
      LinkEntry(inner, assets / name / inner.path().filename());
  }
}

}  // namespace testing_support
