#pragma once
// The most a player's file may hold: every record with its overhead, each value that the
// game save backs up counted with its backup. One bound for everything stored there
// (the game's own values, the saved rooms and maps, what scripts store): far above what
// a game's save takes, and small enough that every start reads the file at once.

#include <cstddef>

inline constexpr size_t kMaxUserFileBytes = size_t{2} << 20;
