// Checks pixels of a captured frame (binary PPM) at logical-screen points, placed
// through the letterbox the program uses:
//   e2e_pixel_check <capture.ppm> <x,y,RRGGBB>...
// A pixel matches a colour when every channel is within 24. A '!' before the colour:
// it must not match; a '>': every channel must be at least the colour's less 24 (the
// colour, or brighter, as under an added glow).

#include <cstdio>
#include <cstdlib>

#include "tests/e2e/captured_frame.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <capture.ppm> <x,y,RRGGBB>...\n", argv[0]);
    return 2;
  }
  TCapturedFrame frame;
  if (!frame.Read(argv[1])) return 1;
  int failures = 0;
  for (int k = 2; k < argc; ++k) {
    int x = 0, y = 0;
    char colour[16] = {0};
    if (std::sscanf(argv[k], "%d,%d,%15s", &x, &y, colour) != 3) {
      std::fprintf(stderr, "cannot read the check %s\n", argv[k]);
      return 2;
    }
    const bool differ = colour[0] == '!';
    const bool atLeast = colour[0] == '>';
    const unsigned long want = std::strtoul(colour + (differ || atLeast ? 1 : 0), nullptr, 16);
    const unsigned char* got = frame.At(x, y);
    if (!got) {
      std::fprintf(stderr, "point %d,%d is off the frame\n", x, y);
      return 2;
    }
    bool near = true;
    for (int c = 0; c < 3; ++c) {
      const int wanted = static_cast<int>((want >> (16 - 8 * c)) & 0xFF);
      if (atLeast ? got[c] < wanted - 24 : std::abs(got[c] - wanted) > 24) near = false;
    }
    const bool ok = near != differ;
    std::printf("%s at %d,%d: %02x%02x%02x, %s %06lx\n", ok ? "ok" : "FAIL", x, y, got[0], got[1], got[2],
                differ ? "wanted other than" : atLeast ? "wanted at least" : "wanted", want);
    if (!ok) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
