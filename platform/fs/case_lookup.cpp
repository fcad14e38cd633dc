/*
 * Splits the path at its slashes and rebuilds it from the left, looking up each component in the
 * folder resolved so far. The search never steps back: once a folder is chosen, a file missing
 * below it ends the search, even if another folder whose name folds alike holds that file.
 */
#include "platform/fs/case_lookup.h"

#include "platform/fs/files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// The entry of `folder` whose name folds to `name`, preferring an exact match.
std::string MatchEntry(const std::string& folder, const std::string& name, bool wantFolder) {
  std::error_code error;
  const fs::path base = folder.empty() ? fs::path(".") : fs::path(folder);
  if (fs::exists(base / name, error)) return name;
  std::vector<std::string> candidates;
  for (fs::directory_iterator it(base, error), end; !error && it != end; it.increment(error)) {
    const std::string entry = it->path().filename().string();
    if (!EqualsIgnoringCase(entry, name)) continue;
    std::error_code kindError;
    // The kind has its own error code because the loop stops on the other one: an entry that
    // cannot be examined must not end the scan.
    const bool isFolder = it->is_directory(kindError);
    if (isFolder == wantFolder) candidates.push_back(entry);
  }
  if (candidates.empty()) return {};
  // Folder order is not specified, so the smallest name makes the choice repeatable: "Panel.png"
  // wins over "panel.png", as capitals sort first.
  return *std::min_element(candidates.begin(), candidates.end());
}

}  // namespace

std::string FindFileIgnoringCase(const std::string& path) {
  if (path.empty()) return {};
  if (IsRegularFile(path)) return path;

  std::vector<std::string> parts;
  size_t start = 0;
  // With <=, a trailing slash yields an empty last part: "a/" gives "a" and "", which the loop
  // below rejects as naming no file.
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const size_t end = slash == std::string::npos ? path.size() : slash;
    parts.push_back(path.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }

  std::string resolved;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    const bool last = i + 1 == parts.size();
    std::string next;
    if (part.empty() || part == "." || part == "..") {
      if (last) return {};
      next = part;  // kept as written: "" (a leading '/' or a doubled one), "." and ".."
    } else {
      next = MatchEntry(resolved, part, !last);
      if (next.empty()) return {};
    }
    resolved += next;
    if (!last) resolved += '/';
  }
  return IsRegularFile(resolved) ? resolved : std::string();
}
