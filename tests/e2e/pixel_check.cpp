// Checks pixels of a captured frame (binary PPM) at logical-screen points, placed
// through the letterbox the program uses:
//   e2e_pixel_check <capture.ppm> <x,y,RRGGBB>...
// A pixel matches a colour when every channel is within 24. A '!' before the colour:
// it must not match; a '>': every channel must be at least the colour's less 24 (the
// colour, or brighter, as under an added glow).

#include <cstdio>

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
    const int result = CheckPixel(frame, argv[k]);
    if (result == 2) return 2;
    failures += result;
  }
  return failures == 0 ? 0 : 1;
}
