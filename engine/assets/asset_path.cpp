#include "engine/assets/asset_path.h"

#include <vector>

namespace {

// False when a ".." of the path, read component by component, finds nothing left to
// climb out of.
bool NeverClimbsOut(const std::string& path) {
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
  return true;
}

}  // namespace

std::string TextureNameWithExtension(const std::string& name) {
  return name.find('.') == std::string::npos ? name + ".png" : name;
}

bool StaysInsideRoot(const std::string& relative) {
  if (!relative.empty() && (relative[0] == '/' || relative[0] == '\\')) return false;
  return NeverClimbsOut(relative);
}

std::string TexturePathFor(const std::string& name) {
  const std::string full = TextureNameWithExtension(name);
  // A name whose ".." climbs out of its root (the working folder for "fsdata" names,
  // "assets/" for the rest) would read any file of the disk: it is refused. Any other
  // name is used as written, ".." included: it is the cache key.
  if (!StaysInsideRoot(full)) return {};
  return full.find("fsdata") != std::string::npos ? full : kAssetRoot + full;
}

std::string SoundPathFor(const std::string& name) {
  const std::string full = name.find('.') == std::string::npos ? name + ".ogg" : name;
  if (!StaysInsideRoot(full)) return {};
  return kAssetRoot + full;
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
