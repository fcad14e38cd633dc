#pragma once
// Per-user folders. Paths use '/' and have no trailing separator.

#include <string>

// The game's data folder: $KV_DATA_DIR when set (tests), else
// $XDG_DATA_HOME/Kestrivon2, else ~/.local/share/Kestrivon2. Empty when no home
// folder can be found.
std::string AppDataFolder();

// The user's desktop: $KV_DESKTOP_DIR when set (tests), else ~/Desktop when it is a
// folder, else the data folder.
std::string DesktopFolder();
