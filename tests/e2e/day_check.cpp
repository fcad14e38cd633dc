// Checks a captured frame (binary PPM) of Joe's first day: a tomato on the board, the
// counter, the cook panel's board and its order column, placed through the letterbox.
//   e2e_day_check <capture.ppm>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool ReadPpm(const char* path, int* width, int* height, std::vector<unsigned char>* rgb) {
  std::ifstream file(path, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  if (!(file >> magic >> *width >> *height >> maxValue) || magic != "P6" || maxValue != 255) return false;
  file.get();
  rgb->resize(static_cast<size_t>(*width) * *height * 3);
  return static_cast<bool>(file.read(reinterpret_cast<char*>(rgb->data()), static_cast<std::streamsize>(rgb->size())));
}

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
  int width = 0, height = 0;
  std::vector<unsigned char> frame;
  if (!ReadPpm(argv[1], &width, &height, &frame)) {
    std::fprintf(stderr, "no frame was captured at %s\n", argv[1]);
    return 1;
  }
  const Probe probes[] = {
      {302, 526, 0xE4572E, "a tomato"},
      {700, 380, 0xC98B55, "the counter"},
      {1012, 200, 0xFFF3D6, "the panel board"},
      {911, 500, 0xF6E2B8, "the order column"},
  };
  const float scale = static_cast<float>(height) / 768.0f;
  const int offset = static_cast<int>((static_cast<float>(width) - 1024.0f * scale) / 2.0f);
  int failed = 0;
  for (const Probe& p : probes) {
    const int dx = static_cast<int>(static_cast<float>(p.x) * scale) + offset;
    const int dy = static_cast<int>(static_cast<float>(p.y) * scale);
    if (dx < 0 || dy < 0 || dx >= width || dy >= height) return 1;
    const unsigned char* got = &frame[(static_cast<size_t>(dy) * width + dx) * 3];
    const int want[3] = {int(p.rgb >> 16 & 0xFF), int(p.rgb >> 8 & 0xFF), int(p.rgb & 0xFF)};
    const bool near = std::abs(got[0] - want[0]) <= 12 && std::abs(got[1] - want[1]) <= 12 &&
                      std::abs(got[2] - want[2]) <= 12;
    std::printf("%s at (%d, %d): %02x%02x%02x %s\n", p.what, p.x, p.y, got[0], got[1], got[2], near ? "ok" : "WRONG");
    if (!near) ++failed;
  }
  return failed == 0 ? 0 : 1;
}
