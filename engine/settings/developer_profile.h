#pragma once
// The developer shortcut (F9 on a scene, the cooking day or the map) is open only to
// one profile, named by the setting "developer_profile" of section "default". No
// profile is named unless a developer stores one, so players never reach it: a name
// built into the program could be typed by any player as a profile name.

#include <string>

class TSettings;

inline constexpr char kDeveloperProfileKey[] = "developer_profile";

// True when the setting names a profile and it is the current one.
bool IsDeveloperProfile(const TSettings* settings);
