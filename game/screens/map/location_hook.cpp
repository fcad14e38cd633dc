/*
 * Opens one location straight at start-up when an environment variable names it. An unset, empty
 * or malformed value returns false and opens nothing.
 */
#include "game/screens/map/location_hook.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/math/logical_screen.h"
#include "game/quest/quest.h"
#include "platform/runtime/log.h"
#include "ui/window_manager.h"

namespace {

bool IsLocationName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  // The cast matters: isalnum is undefined for negative values, which a plain char can hold for
  // bytes above 127.
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

}  // namespace

bool OpenLocationFromEnvironment() {
  const char* value = std::getenv("KV_OPEN_LOCATION");
  if (!value || !*value) return false;
  const std::string name = value;
  if (!IsLocationName(name)) {
    LogError("KV_OPEN_LOCATION \"%s\" is no location name; the splash opens", name.c_str());
    return false;
  }
  auto* quest = new CQuest;
  quest->SetRect(kScreenRect);
  // The quest is loaded before its window opens, and entered only once it is open.
  quest->LoadQuest(name);
  OpenWindow(quest);
  quest->EnterLocation();
  LogInfo("Location \"%s\" opened", name.c_str());
  return true;
}
