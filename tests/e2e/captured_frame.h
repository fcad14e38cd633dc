#pragma once
// A frame the program captured (binary PPM), read by the end-to-end checkers, with the
// full-screen letterbox that maps logical screen points onto it, and the pixel checks
// "<x>,<y>,<RRGGBB>" they are given.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

struct TCapturedFrame {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

  // Reads the file; says why on stderr and answers false when it cannot.
  bool Read(const char* path) {
    std::ifstream file(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    if (!(file >> magic >> width >> height >> maxValue) || magic != "P6" || maxValue != 255) {
      std::fprintf(stderr, "no frame was captured at %s\n", path);
      return false;
    }
    file.get();
    rgb.resize(static_cast<size_t>(width) * height * 3);
    if (file.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()))) return true;
    std::fprintf(stderr, "the frame at %s is cut short\n", path);
    return false;
  }

  // The pixel showing the logical point (x, y) of the 1024 x 768 screen (height scale,
  // centred across), or null outside the frame.
  const unsigned char* At(int x, int y) const {
    const float scale = static_cast<float>(height) / 768.0f;
    const int offset = static_cast<int>((static_cast<float>(width) - 1024.0f * scale) / 2.0f);
    const int dx = static_cast<int>(static_cast<float>(x) * scale) + offset;
    const int dy = static_cast<int>(static_cast<float>(y) * scale);
    if (dx < 0 || dy < 0 || dx >= width || dy >= height) return nullptr;
    return &rgb[(static_cast<size_t>(dy) * width + dx) * 3];
  }
};

// The file of one frame of a captured list, named as the program names them: the frame
// number before the extension of the capture's file name ("day.ppm", 30 → "day_30.ppm"),
// or with the extension given instead of the capture's own.
inline std::string NumberedFrameFile(const std::string& capture, const std::string& frame,
                                     const char* extension = nullptr) {
  const size_t slash = capture.find_last_of('/');
  const size_t dot = capture.find_last_of('.');
  const bool dotted = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
  const std::string stem = dotted ? capture.substr(0, dot) : capture;
  return stem + "_" + frame + (extension ? std::string(extension) : dotted ? capture.substr(dot) : std::string());
}

// Whether every channel of the pixel lies within the tolerance of the colour RRGGBB.
inline bool NearColour(const unsigned char* got, unsigned long colour, int tolerance = 24) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(got[c] - static_cast<int>((colour >> (16 - 8 * c)) & 0xFF)) > tolerance) return false;
  return true;
}

// One check "<x>,<y>,<RRGGBB>" at a logical-screen point, printed with its result. A
// pixel matches a colour when every channel is within 24. A '!' before the colour: it
// must not match; a '>': every channel must be at least the colour's less 24 (the
// colour, or brighter, as under an added glow). Answers 0 when it holds, 1 when it does
// not and 2 when the check cannot be read or lies off the frame.
inline int CheckPixel(const TCapturedFrame& frame, const char* check) {
  int x = 0, y = 0;
  char colour[16] = {0};
  if (std::sscanf(check, "%d,%d,%15s", &x, &y, colour) != 3) {
    std::fprintf(stderr, "cannot read the check %s\n", check);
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
  if (atLeast) {
    for (int c = 0; c < 3; ++c)
      if (got[c] < static_cast<int>((want >> (16 - 8 * c)) & 0xFF) - 24) near = false;
  } else {
    near = NearColour(got, want);
  }
  const bool ok = near != differ;
  std::printf("%s at %d,%d: %02x%02x%02x, %s %06lx\n", ok ? "ok" : "FAIL", x, y, got[0], got[1], got[2],
              differ ? "wanted other than" : atLeast ? "wanted at least" : "wanted", want);
  return ok ? 0 : 1;
}
