// Checks a whole played game after its run: the frames it captured and the profile it
// saved.
//   e2e_flow_check <capture.ppm> <frame>@<x>,<y>,<RRGGBB>...
// Each frame n was captured as <capture>_<n>.ppm; its pixels are checked as
// e2e_pixel_check does (a '!' before the colour: must not match) and the frame is kept
// beside it as <capture>_<n>.png. The profile is read from the data folder of the run
// (KV_DATA_DIR): the new player's first day passed with its money, the financial report
// paid the day's income into the purse, and the first start is remembered.

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/settings/settings.h"
#include "engine/strings/flag_text.h"
#include "tests/e2e/kept_frames.h"

namespace {

// What a new player's purse holds before any day.
constexpr int kStartingMoney = 1000;

int Expect(bool ok, const char* what, const std::string& seen) {
  std::printf("%s %s (%s)\n", ok ? "ok" : "FAIL", what, seen.c_str());
  return ok ? 0 : 1;
}

int CheckProfile() {
  TSettings settings;
  settings.LoadCurrentSections();
  const std::string player = settings.GetCurrentUser();
  int failures = Expect(player != "default", "a player was created", player);
  failures += Expect(FlagFromText(settings.GetString("kestrivon_visited", "", "default"), false),
                     "the first start is remembered", settings.GetString("kestrivon_visited", "", "default"));
  const int dayState = settings.GetUserInt("joe_day1_state", -1);
  failures += Expect(dayState == 3, "the first day is passed (state 3)", std::to_string(dayState));
  const int dayMoney = settings.GetUserInt("joe_day1_money", 0);
  failures += Expect(dayMoney >= 100, "the first day earned its goal of 100", std::to_string(dayMoney));
  const int income = settings.GetUserInt("joe_d_money", 0);
  failures += Expect(income > 0, "the report counted a daily income", std::to_string(income));
  const int deposit = settings.GetUserInt("joe_deposit", -1);
  failures += Expect(deposit == 0, "the report paid the deposit out", std::to_string(deposit));
  const std::string money = settings.GetUserString("money", "");
  failures += Expect(money == std::to_string(kStartingMoney + dayMoney + income),
                     "the purse holds the start, the day's money and the report's", money);
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <capture.ppm> <frame>@<x>,<y>,<RRGGBB>...\n", argv[0]);
    return 2;
  }
  // The checks grouped by frame, in frame order, so each frame is read once.
  std::map<int, std::vector<std::string>> frames;
  if (!GroupChecksByFrame(argc - 2, argv + 2, frames)) return 2;
  int failures = CheckFrames(argv[1], frames);
  failures += CheckProfile();
  return failures == 0 ? 0 : 1;
}
