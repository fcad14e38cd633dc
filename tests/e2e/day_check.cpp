// Checks a captured frame (binary PPM) of Joe's first day: a tomato on the board, the
// counter, the cook panel's board and its order column, placed through the letterbox.
//   e2e_day_check <capture.ppm>

#include <cstdio>
#include <cstdlib>

#include "tests/e2e/captured_frame.h"

namespace {

struct Probe {
  int x, y;
  unsigned rgb;
  const char* what;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <capture.ppm>\n", argv[0]);
    return 2;
  }
  TCapturedFrame frame;
  if (!frame.Read(argv[1])) return 1;
  const Probe probes[] = {
      {302, 526, 0xE4572E, "a tomato"},
      {700, 380, 0xC98B55, "the counter"},
      {1012, 200, 0xFFF3D6, "the panel board"},
      {911, 500, 0xF6E2B8, "the order column"},
  };
  int failed = 0;
  for (const Probe& p : probes) {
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
