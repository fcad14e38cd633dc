#include "engine/assets/asset_path.h"

#include <vector>

namespace {

// The components of a path with "." dropped and ".." applied, joined by '/'; false
// when a ".." finds nothing left to remove.
bool NormaliseComponents(const std::string& path, std::string* normalised) {
  std::vector<std::string> parts;
  std::string part;
  for (size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/' && path[i] != '\\') {
      part += path[i];
      continue;
    }
    if (part == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    part.clear();
  }
  if (normalised) {
    normalised->clear();
    for (const std::string& p : parts) *normalised += (normalised->empty() ? "" : "/") + p;
  }
  return true;
}

}  // namespace

std::string TextureNameWithExtension(const std::string& name) {
  return name.find('.') == std::string::npos ? name + ".png" : name;
}

bool StaysInsideRoot(const std::string& relative) {
  if (!relative.empty() && (relative[0] == '/' || relative[0] == '\\')) return false;
  return NormaliseComponents(relative, nullptr);
}

std::string TexturePathFor(const std::string& name) {
  const std::string full = TextureNameWithExtension(name);
  if (full.find("fsdata") != std::string::npos) {
    // Inside the working folder, and the ".." did not walk out of the "fsdata" part.
    std::string normalised;
    if (!StaysInsideRoot(full) || !NormaliseComponents(full, &normalised)) return {};
    if (normalised.find("fsdata") == std::string::npos) return {};
    return full.find("..") == std::string::npos ? full : normalised;
  }
  std::string normalised;
  if (!StaysInsideRoot(full) || !NormaliseComponents(full, &normalised)) return {};
  return kAssetRoot + (full.find("..") == std::string::npos ? full : normalised);
}

std::string SoundPathFor(const std::string& name) {
  const std::string full = name.find('.') == std::string::npos ? name + ".ogg" : name;
  std::string normalised;
  if (!StaysInsideRoot(full) || !NormaliseComponents(full, &normalised)) return {};
  return kAssetRoot + (full.find("..") == std::string::npos ? full : normalised);
}

std::string ExtensionAfterFirstDot(const std::string& path) {
  const size_t dot = path.find('.');
  return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string ReplaceExtension(const std::string& path, const std::string& extension) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + "." + extension;
  return path.substr(0, dot + 1) + extension;
}
