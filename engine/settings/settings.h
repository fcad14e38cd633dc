#pragma once
// Least settings store: integer values in memory and the full-screen option. The real
// store (section files, profiles, saved values) replaces this file.

#include <map>
#include <string>
#include <utility>

#include "engine/render/render_device.h"

class TSettings {
 public:
  TSettings() = default;
  TSettings(const TSettings&) = delete;
  TSettings& operator=(const TSettings&) = delete;

  int GetInt(const std::string& key, int def, const std::string& section) const {
    auto found = ints_.find({section, key});
    return found == ints_.end() ? def : found->second;
  }
  void SetInt(const std::string& key, int value, const std::string& section) { ints_[{section, key}] = value; }

  bool IsFullscreen() const { return GetInt("fullscreen", 1, "default") != 0; }
  void SetFullscreen(bool wanted) {
    if (wanted != IsFullscreen() && GetRenderDevice()) GetRenderDevice()->ResetDevice(true);
  }

 private:
  std::map<std::pair<std::string, std::string>, int> ints_;
};
