// Checks a whole played game after its run: the frames it captured and the profile it
// saved.
//   e2e_flow_check <capture.ppm> <frame:x,y,RRGGBB>...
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

#include "engine/assets/image_file.h"
#include "engine/settings/settings.h"
#include "tests/e2e/captured_frame.h"

namespace {

// What a new player's purse holds before any day.
constexpr int kStartingMoney = 1000;

struct TPixelCheck {
  int x = 0;
  int y = 0;
  bool differ = false;
  unsigned long colour = 0;
};

bool Near(const unsigned char* got, unsigned long colour) {
  for (int c = 0; c < 3; ++c) {
    const int wanted = static_cast<int>((colour >> (16 - 8 * c)) & 0xFF);
    if (std::abs(got[c] - wanted) > 24) return false;
  }
  return true;
}

std::string FrameFile(const std::string& capture, int frame, const char* extension) {
  const size_t dot = capture.find_last_of('.');
  return capture.substr(0, dot) + "_" + std::to_string(frame) + extension;
}

bool KeepAsPng(const TCapturedFrame& frame, const std::string& path) {
  TImage image;
  image.width = frame.width;
  image.height = frame.height;
  image.rgba.reserve(frame.rgb.size() / 3 * 4);
  for (size_t k = 0; k < frame.rgb.size(); k += 3) {
    image.rgba.insert(image.rgba.end(), {frame.rgb[k], frame.rgb[k + 1], frame.rgb[k + 2], 255});
  }
  if (WritePngFile(path, image)) return true;
  std::fprintf(stderr, "cannot write %s\n", path.c_str());
  return false;
}

int CheckFrame(const std::string& capture, int number, const std::vector<TPixelCheck>& checks) {
  const std::string ppm = FrameFile(capture, number, ".ppm");
  TCapturedFrame frame;
  if (!frame.Read(ppm.c_str())) return 1;
  int failures = KeepAsPng(frame, FrameFile(capture, number, ".png")) ? 0 : 1;
  for (const TPixelCheck& check : checks) {
    const unsigned char* got = frame.At(check.x, check.y);
    const bool ok = got && Near(got, check.colour) != check.differ;
    std::printf("%s frame %d at %d,%d: %02x%02x%02x, %s %06lx\n", ok ? "ok" : "FAIL", number, check.x, check.y,
                got ? got[0] : 0, got ? got[1] : 0, got ? got[2] : 0, check.differ ? "wanted other than" : "wanted",
                check.colour);
    if (!ok) ++failures;
  }
  return failures;
}

int Expect(bool ok, const char* what, const std::string& seen) {
  std::printf("%s %s (%s)\n", ok ? "ok" : "FAIL", what, seen.c_str());
  return ok ? 0 : 1;
}

int CheckProfile() {
  TSettings settings;
  settings.LoadCurrentSections();
  const std::string player = settings.GetCurrentUser();
  int failures = Expect(player != "default", "a player was created", player);
  failures += Expect(settings.GetString("kestrivon_visited", "", "default") == "true", "the first start is remembered",
                     settings.GetString("kestrivon_visited", "", "default"));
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
    std::fprintf(stderr, "usage: %s <capture.ppm> <frame:x,y,RRGGBB>...\n", argv[0]);
    return 2;
  }
  std::map<int, std::vector<TPixelCheck>> frames;
  for (int k = 2; k < argc; ++k) {
    int frame = 0;
    TPixelCheck check;
    char colour[16] = {0};
    if (std::sscanf(argv[k], "%d:%d,%d,%15s", &frame, &check.x, &check.y, colour) != 4) {
      std::fprintf(stderr, "cannot read the check %s\n", argv[k]);
      return 2;
    }
    check.differ = colour[0] == '!';
    check.colour = std::strtoul(colour + (check.differ ? 1 : 0), nullptr, 16);
    frames[frame].push_back(check);
  }
  int failures = 0;
  for (const auto& [frame, checks] : frames) failures += CheckFrame(argv[1], frame, checks);
  failures += CheckProfile();
  return failures == 0 ? 0 : 1;
}
