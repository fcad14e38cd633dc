#pragma once
// Reads a captured frame: a binary PPM (P6, 255) into RGB bytes by rows.

#include <fstream>
#include <string>
#include <vector>

inline bool ReadPpm(const char* path, int* width, int* height, std::vector<unsigned char>* rgb) {
  std::ifstream file(path, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  if (!(file >> magic >> *width >> *height >> maxValue) || magic != "P6" || maxValue != 255) return false;
  file.get();
  rgb->resize(static_cast<size_t>(*width) * *height * 3);
  return static_cast<bool>(file.read(reinterpret_cast<char*>(rgb->data()), static_cast<std::streamsize>(rgb->size())));
}
