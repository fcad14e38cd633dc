#pragma once
// Decoding PNG and JPEG pictures, and reading their sizes from the file headers.
// The format is always taken from the bytes, never from the file name.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum class TImageFormat { Unknown, Png, Jpeg };

// The order of a decoded pixel's 4 bytes. kBgra is what a texture upload takes: read as a
// little-endian 32-bit word it is A8R8G8B8, so the decoded bytes go up without a copy.
enum class TPixelOrder { kRgba, kBgra };

// A decoded picture: rows from the top, 4 bytes per pixel in the order R, G, B, A
// (B, G, R, A when decoded with TPixelOrder::kBgra).
struct TImage {
  int width = 0;
  int height = 0;
  bool hasAlpha = false;  // the file carried transparency (alpha channel or tRNS)
  std::vector<uint8_t> rgba;
};

TImageFormat SniffImageFormat(const uint8_t* bytes, size_t count);
// Reads the first bytes of an open file, then puts the file back at its start.
TImageFormat SniffImageFormat(FILE* file);

// Pictures larger than this on either side are refused as damaged.
constexpr int kMaxImageSide = 16384;
// Pictures of more pixels than this (64 MiB decoded) are refused, whatever their sides.
constexpr int64_t kMaxImagePixels = int64_t{4096} * 4096;

// Sizes are checked from the header, before any pixel is decoded: a side over maxSide
// (at most kMaxImageSide) or more than kMaxImagePixels pixels is refused with a logged
// error.
bool DecodeImage(const std::vector<uint8_t>& bytes, TImage* image, int maxSide = kMaxImageSide,
                 TPixelOrder order = TPixelOrder::kRgba);
bool DecodeImageFile(const std::string& path, TImage* image, int maxSide = kMaxImageSide,
                     TPixelOrder order = TPixelOrder::kRgba);

// Header sizes. Both read from the start of the file and answer 0 and 0 when the
// header is missing or the file ends before it is complete.
void ReadPngSize(FILE* file, float* width, float* height);
void ReadJpegSize(FILE* file, float* width, float* height);

// PNG encoding, for the content tools and the tests.
bool EncodePng(const TImage& image, std::vector<uint8_t>* bytes);
bool WritePngFile(const std::string& path, const TImage& image);
