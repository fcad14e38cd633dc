// Checks the run that buys the saloon: the frames it captured and the profile it saved.
//   e2e_saloon_check <capture.ppm> <purse before> <frame>@<x>,<y>,<RRGGBB>...
// Each frame n was captured as <capture>_<n>.ppm, checked by pixels and kept beside it
// as <capture>_<n>.png. The profile, read from the data folder of the run (KV_DATA_DIR):
// the saloon is the player's at its price of 1400, paid from the purse, its first day
// was played, and the report paid both restaurants' daily income.

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/settings/settings.h"
#include "tests/e2e/kept_frames.h"

namespace {

constexpr int kSaloonPrice = 1400;

int Expect(bool ok, const char* what, const std::string& seen) {
  std::printf("%s %s (%s)\n", ok ? "ok" : "FAIL", what, seen.c_str());
  return ok ? 0 : 1;
}

int CheckProfile(int purseBefore) {
  TSettings settings;
  settings.LoadCurrentSections();
  const std::string state = settings.GetUserString("western_state", "");
  int failures = Expect(state == "1", "the saloon is the player's", state);
  const std::string price = settings.GetUserString("western_price", "");
  failures += Expect(price == std::to_string(kSaloonPrice), "its price", price);
  const int dayState = settings.GetUserInt("western_day1_state", -1);
  failures += Expect(dayState >= 1, "its first day was played", std::to_string(dayState));
  const int earned = settings.GetUserInt("western_day1_money", 0);
  // The report pays each owned restaurant's daily income.
  const int income = settings.GetUserInt("joe_d_money", 0) + settings.GetUserInt("western_d_money", 0);
  const std::string money = settings.GetUserString("money", "");
  failures += Expect(money == std::to_string(purseBefore - kSaloonPrice + earned + income),
                     "the purse paid the price and holds the day's money and the report's", money);
  return failures;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <capture.ppm> <purse before> <frame>@<x>,<y>,<RRGGBB>...\n", argv[0]);
    return 2;
  }
  std::map<int, std::vector<std::string>> frames;
  if (!GroupChecksByFrame(argc - 3, argv + 3, frames)) return 2;
  int failures = CheckFrames(argv[1], frames);
  failures += CheckProfile(std::atoi(argv[2]));
  return failures == 0 ? 0 : 1;
}
