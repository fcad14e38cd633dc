// Checks a captured frame (binary PPM) of Joe's first day: a tomato on the board, the
// counter, the cook panel's board and its order column, placed through the letterbox.
// With "menu" the frame must show the day's pause menu over it instead: the menu's
// cream panel (420 × 470) in the middle, and the day around it darkened by the fade.
// With "results", the day's results card (560 × 400, centred over the table at
// (117, 184)) over the dimmed day.
//   e2e_day_check <capture.ppm> [menu|results]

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

bool InsideTheMenu(const Probe& p) { return p.x >= 290 && p.x < 740 && p.y >= 140 && p.y < 630; }

bool Near(const unsigned char* got, const int want[3]) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(got[c] - want[c]) > 12) return false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 3 ? argv[2] : "";
  if ((argc != 2 && argc != 3) || (argc == 3 && mode != "menu" && mode != "results")) {
    std::fprintf(stderr, "usage: %s <capture.ppm> [menu|results]\n", argv[0]);
    return 2;
  }
  TCapturedFrame frame;
  if (!frame.Read(argv[1])) return 1;
  const bool menu = mode == "menu";
  const std::vector<Probe> day = {
      {302, 526, 0xE4572E, "a tomato"},
      {700, 380, 0xC98B55, "the counter"},
      {1012, 200, 0xFFF3D6, "the panel board"},
      {911, 500, 0xF6E2B8, "the order column"},
  };
  const std::vector<Probe> card = {
      {132, 244, 0xE4572E, "the results header"},
      {137, 334, 0xFFF3D6, "the results board"},
      {700, 380, 0x8D5F3D, "the dimmed counter"},
      {1012, 200, 0xA58E78, "the dimmed panel board"},
  };
  int failed = 0;
  for (const Probe& p : mode == "results" ? card : day) {
    if (menu && InsideTheMenu(p)) continue;
    const unsigned char* got = frame.At(p.x, p.y);
    if (!got) return 1;
    const int want[3] = {int(p.rgb >> 16 & 0xFF), int(p.rgb >> 8 & 0xFF), int(p.rgb & 0xFF)};
    bool ok = true;
    if (menu) {
      // Under the fade layer: clearly darker, yet not black.
      const int gotSum = got[0] + got[1] + got[2], wantSum = want[0] + want[1] + want[2];
      ok = gotSum * 100 < wantSum * 85 && gotSum * 100 > wantSum * 30;
    } else {
      ok = Near(got, want);
    }
    std::printf("%s at (%d, %d): %02x%02x%02x %s%s\n", p.what, p.x, p.y, got[0], got[1], got[2],
                ok ? "ok" : "WRONG", menu ? " (darkened)" : "");
    if (!ok) ++failed;
  }
  if (menu) {
    // The panel's left margin beside its buttons, and its right half over the counter.
    for (const Probe& p : {Probe{317, 404, 0, "menu margin"}, Probe{700, 380, 0, "menu panel"}}) {
      const unsigned char* got = frame.At(p.x, p.y);
      const bool cream = got && got[0] >= 235 && got[1] >= 225 && got[2] >= 190;
      std::printf("%s at (%d, %d): %s\n", p.what, p.x, p.y, cream ? "cream, ok" : "WRONG");
      if (!cream) ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}
