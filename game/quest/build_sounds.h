#pragma once
// The music and ambience of a restaurant's build mode, by restaurant, current view and
// (for "western") the days played there.

#include <string>

// The playlists to start; both empty when the restaurant and view have none (then the
// playing lists go on).
struct TBuildSounds {
  std::string music;
  std::string environment;
};

TBuildSounds BuildSoundsFor(const std::string& restaurant, const std::string& view, int daysPlayed);
