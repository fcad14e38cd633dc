// Compares a captured frame (binary PPM) with the splash picture: the picture must fill
// the logical screen, placed through the letterbox the program uses.
//   e2e_splash_check <capture.ppm> <splash.png>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/image_file.h"
#include "tests/e2e/ppm_reader.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <capture.ppm> <splash.png>\n", argv[0]);
    return 2;
  }
  int width = 0, height = 0;
  std::vector<unsigned char> frame;
  if (!ReadPpm(argv[1], &width, &height, &frame)) {
    std::fprintf(stderr, "no frame was captured at %s\n", argv[1]);
    return 1;
  }
  TImage splash;
  if (!DecodeImageFile(argv[2], &splash) || splash.width != 1024 || splash.height != 768) {
    std::fprintf(stderr, "cannot read the splash picture %s\n", argv[2]);
    return 2;
  }
  // The full-screen letterbox: height scale, centred horizontally.
  const float scale = static_cast<float>(height) / 768.0f;
  const int offset = static_cast<int>((static_cast<float>(width) - 1024.0f * scale) / 2.0f);
  int compared = 0, matching = 0;
  for (int y = 4; y < 768; y += 16) {
    for (int x = 4; x < 1024; x += 16) {
      const int dx = static_cast<int>(static_cast<float>(x) * scale) + offset;
      const int dy = static_cast<int>(static_cast<float>(y) * scale);
      if (dx < 0 || dy < 0 || dx >= width || dy >= height) continue;
      const unsigned char* got = &frame[(static_cast<size_t>(dy) * width + dx) * 3];
      const unsigned char* want = &splash.rgba[(static_cast<size_t>(y) * 1024 + x) * 4];
      ++compared;
      if (std::abs(got[0] - want[0]) <= 3 && std::abs(got[1] - want[1]) <= 3 && std::abs(got[2] - want[2]) <= 3) {
        ++matching;
      }
    }
  }
  std::printf("frame %dx%d: %d of %d sampled pixels show the splash\n", width, height, matching, compared);
  return compared > 0 && matching * 100 >= compared * 98 ? 0 : 1;
}
