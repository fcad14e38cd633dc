#pragma once
// A frame the program captured (binary PPM), read by the end-to-end checkers, with the
// full-screen letterbox that maps logical screen points onto it.

#include <cstdio>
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
