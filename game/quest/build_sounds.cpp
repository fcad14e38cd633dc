/*
 * Picks the playlists for a restaurant and its current view and starts them on the music player.
 * The lookup, BuildSoundsFor, touches no state: one rule that depends on the days played is tried
 * first, then a fixed table. PlayLocationSounds gathers the inputs from the build and the settings
 * and passes the result to the player.
 */
#include "game/quest/build_sounds.h"

#include "engine/app/engine_main.h"
#include "engine/settings/settings.h"
#include "engine/sound/music_player.h"
#include "game/quest/build.h"
#include "game/world/view.h"

namespace {

struct TSoundRow {
  const char* restaurant;
  const char* view;  // null: any view
  const char* music;
  const char* environment;
};

constexpr TSoundRow kRows[] = {
    {"joe", nullptr, "brooklin", "city"},
    {"western", "ext", "westbar_slow", "city"},
    {"boncafe", "int", "paris", "people_talk"},
    {"boncafe", "ext", "paris", "city"},
    {"franz_rest", "int", "paris", "people_talk"},
    {"franz_rest", "ext", "paris", "city"},
    {"maldives", "int", "maldives", "people_talk"},
    {"maldives", "ext", "maldives", "city_malibu"},
    {"grand_rest", "int", "grand_rest", "people_talk"},
    {"grand_rest", "ext", "grand_rest", "city"},
};

}  // namespace

// For "western" and "int", 2 days played give "westbar_slow" and 3 give "westbar_fast". The table
// therefore holds only the "ext" row for that restaurant.
TBuildSounds BuildSoundsFor(const std::string& restaurant, const std::string& view, int daysPlayed) {
  // The saloon gets livelier after its first two days.
  if (restaurant == "western" && view == "int")
    return {daysPlayed > 2 ? "westbar_fast" : "westbar_slow", "people_talk"};
  // The first match wins, so a row with a null view must stand below any rows for particular views
  // of the same restaurant.
  for (const TSoundRow& row : kRows)
    if (restaurant == row.restaurant && (!row.view || view == row.view)) return {row.music, row.environment};
  return {};
}

void CBuild::PlayLocationSounds() {
  const std::string restaurant = GetLocationName();
  const std::string view = GetCurrentView() ? GetCurrentView()->GetName() : std::string();
  TSettings* settings = GetSettingsStore();
  // This is the counter that LevelPlayed raises when a day in state 1 has been played.
  const int days = settings ? settings->GetUserInt(restaurant + "_days", 0) : 0;
  const TBuildSounds sounds = BuildSoundsFor(restaurant, view, days);
  CMusicPlayer* player = GetMusicPlayer();
  if (!player || sounds.music.empty()) return;
  player->PlayMusic(sounds.music);
  player->PlayEnvironment(sounds.environment);
}
