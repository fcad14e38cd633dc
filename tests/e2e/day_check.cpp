// Checks a captured frame (binary PPM) of Joe's first day: a tomato on the board, the
// counter, the cook panel's board and its order column, placed through the letterbox;
// in the mode "results", the day's results card over the dimmed day.
//   e2e_day_check <capture.ppm> [results]

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/captured_frame.h"

namespace {

struct Probe {
  int x, y;
  unsigned rgb;
  const char* what;
};

}  // namespace

int main(int argc, char** argv) {
  const bool results = argc == 3 && std::string(argv[2]) == "results";
  if (argc != 2 && !results) {
    std::fprintf(stderr, "usage: %s <capture.ppm> [results]\n", argv[0]);
    return 2;
  }
  TCapturedFrame frame;
  if (!frame.Read(argv[1])) return 1;
  const std::vector<Probe> day = {
      {302, 526, 0xE4572E, "a tomato"},
      {700, 380, 0xC98B55, "the counter"},
      {1012, 200, 0xFFF3D6, "the panel board"},
      {911, 500, 0xF6E2B8, "the order column"},
  };
  const std::vector<Probe> card = {
      {230, 300, 0xFAD07D, "the results title"},
      {260, 460, 0xFFF3D6, "the results card"},
      {700, 380, 0x8D5F3D, "the dimmed counter"},
      {1012, 200, 0xA58E78, "the dimmed panel board"},
  };
  int failed = 0;
  for (const Probe& p : results ? card : day) {
    const unsigned char* got = frame.At(p.x, p.y);
    if (!got) return 1;
    const int want[3] = {int(p.rgb >> 16 & 0xFF), int(p.rgb >> 8 & 0xFF), int(p.rgb & 0xFF)};
    const bool near = std::abs(got[0] - want[0]) <= 12 && std::abs(got[1] - want[1]) <= 12 &&
                      std::abs(got[2] - want[2]) <= 12;
    std::printf("%s at (%d, %d): %02x%02x%02x %s\n", p.what, p.x, p.y, got[0], got[1], got[2], near ? "ok" : "WRONG");
    if (!near) ++failed;
  }
  return failed == 0 ? 0 : 1;
}
