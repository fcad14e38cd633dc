// Prepares the data folder of a run (KV_DATA_DIR) with one returning player:
//   e2e_seed_player <name> <money>
// The first start and the player's relaxed game mode are remembered, so the run opens
// on the main menu with that player, whose purse holds the money.

#include <cstdio>
#include <string>

#include "engine/settings/settings.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: e2e_seed_player <name> <money>\n");
    return 2;
  }
  const std::string name = argv[1];
  TSettings settings;
  if (!settings.AddUser(name)) return 1;
  settings.SetCurrentUser(name);
  settings.LoadSection(name);  // a new profile: empty, and to be saved
  settings.SetString("kestrivon_visited", "true", "default");
  settings.SetString(name + "_game_mode", "relax", "default");
  settings.SetUserString("money", argv[2]);
  settings.Save();
  std::printf("Player \"%s\" seeded with %s\n", name.c_str(), argv[2]);
  return 0;
}
