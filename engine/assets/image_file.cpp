/*
 * Turns PNG and JPEG bytes into four-byte pixels, reads picture sizes from headers alone, and
 * writes PNGs. Decoding looks at the leading bytes to choose libpng or libjpeg, and both paths
 * pass the header's size through one check before they allocate pixels. The two size readers walk
 * an open file themselves without either library, and set their results only once both numbers are
 * complete. Encoding runs separately and expects pixels in R, G, B, A order.
 */
#include "engine/assets/image_file.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>

#include <jpeglib.h>
#include <png.h>

#include "platform/runtime/log.h"

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Reads up to four bytes, highest first: 00 00 04 00 gives 1024. When the file ends early the
// value is left untouched.
bool ReadBigEndian(FILE* file, int bytes, uint32_t* value) {
  uint32_t result = 0;
  for (int i = 0; i < bytes; ++i) {
    const int c = std::fgetc(file);
    if (c == EOF) return false;
    result = (result << 8) | static_cast<uint32_t>(c);
  }
  *value = result;
  return true;
}

// A picture's size as its header gives it; false (logged when it is merely too large)
// for sizes that are not decoded: a damaged header would otherwise ask for gigabytes.
bool SizeAllowed(uint32_t width, uint32_t height, int maxSide) {
  if (width == 0 || height == 0) return false;
  // The caller can lower the side limit but not raise it above kMaxImageSide.
  const int64_t side = std::min(maxSide, kMaxImageSide);
  // Both limits apply together: 16384 x 1024 is exactly 16777216 pixels and passes, 16384 x 1025
  // is refused. The product is taken in 64 bits so it cannot wrap.
  if (width > side || height > side || int64_t{width} * height > kMaxImagePixels) {
    LogError("Picture of %u x %u pixels refused: more than %lld on a side or %lld pixels", width, height,
             static_cast<long long>(side), static_cast<long long>(kMaxImagePixels));
    return false;
  }
  return true;
}

bool DecodePng(const std::vector<uint8_t>& bytes, TImage* image, int maxSide, TPixelOrder order) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return false;
  if (!SizeAllowed(png.width, png.height, maxSide)) {
    png_image_free(&png);
    return false;
  }
  // Must be read before the next line, which replaces the file's format with the one wanted for
  // output.
  const bool hasAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  png.format = order == TPixelOrder::kBgra ? PNG_FORMAT_BGRA : PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
  // Decoding goes into a local buffer, so a failure leaves the caller's image as it was.
  if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    return false;
  }
  image->width = static_cast<int>(png.width);
  image->height = static_cast<int>(png.height);
  image->hasAlpha = hasAlpha;
  image->rgba = std::move(pixels);
  return true;
}

// The manager has to stay the first member: the error handler gets a pointer to it and casts that
// back to the whole struct.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// libjpeg requires that this handler not return, and its default one ends the process. The jump
// lands in DecodeJpeg, which cleans up and reports failure.
void OnJpegError(j_common_ptr info) {
  std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

void OnJpegMessage(j_common_ptr) {}

bool DecodeJpeg(const std::vector<uint8_t>& bytes, TImage* image, int maxSide, TPixelOrder order) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = OnJpegError;
  error.manager.output_message = OnJpegMessage;
  // Everything the jump can skip lives outside this frame's automatic variables.
  auto rows = std::make_unique<std::vector<uint8_t>>();
  // Returns 0 when first called; a libjpeg error comes back here with 1.
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (!SizeAllowed(info.image_width, info.image_height, maxSide)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const size_t width = info.output_width;
  const size_t height = info.output_height;
  rows->assign(width * 3, 0);
  // Filling with 0xFF makes every pixel opaque, as the loop below writes only the three colour
  // bytes.
  image->rgba.assign(width * height * 4, 0xFF);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = rows->data();
    // Taken before the read, which advances output_scanline.
    const size_t y = info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
    uint8_t* out = image->rgba.data() + y * width * 4;
    // For kBgra red goes to byte 2 and blue to 2 - 2 = 0; for kRgba red goes to 0 and blue to 2.
    const size_t red = order == TPixelOrder::kBgra ? 2 : 0;
    for (size_t x = 0; x < width; ++x) {
      out[x * 4 + red] = (*rows)[x * 3 + 0];
      out[x * 4 + 1] = (*rows)[x * 3 + 1];
      out[x * 4 + 2 - red] = (*rows)[x * 3 + 2];
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  // Set last: after a failed decode the pixel buffer may have changed while the size has not, so
  // the image is usable only on true.
  image->width = static_cast<int>(width);
  image->height = static_cast<int>(height);
  image->hasAlpha = false;
  return true;
}

}  // namespace

TImageFormat SniffImageFormat(const uint8_t* bytes, size_t count) {
  // The count is tested first, so short or empty input is Unknown and no byte past its end is
  // read.
  if (count >= 8 && std::memcmp(bytes, kPngSignature, 8) == 0) return TImageFormat::Png;
  if (count >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return TImageFormat::Jpeg;
  return TImageFormat::Unknown;
}

TImageFormat SniffImageFormat(FILE* file) {
  uint8_t head[8];
  std::rewind(file);
  const size_t count = std::fread(head, 1, sizeof head, file);
  std::rewind(file);
  return SniffImageFormat(head, count);
}

bool DecodeImage(const std::vector<uint8_t>& bytes, TImage* image, int maxSide, TPixelOrder order) {
  switch (SniffImageFormat(bytes.data(), bytes.size())) {
    case TImageFormat::Png: return DecodePng(bytes, image, maxSide, order);
    case TImageFormat::Jpeg: return DecodeJpeg(bytes, image, maxSide, order);
    case TImageFormat::Unknown: break;
  }
  return false;
}

bool DecodeImageFile(const std::string& path, TImage* image, int maxSide, TPixelOrder order) {
  FILE* file = std::fopen(path.c_str(), "rb");
  // A file that cannot be opened fails silently; one that opens but does not decode is logged
  // below.
  if (!file) return false;
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  std::fclose(file);
  if (DecodeImage(bytes, image, maxSide, order)) return true;
  LogError("Picture \"%s\" could not be decoded", path.c_str());
  return false;
}

void ReadPngSize(FILE* file, float* width, float* height) {
  *width = 0;
  *height = 0;
  std::rewind(file);
  // Steps over the signature without comparing it.
  for (int i = 0; i < 8; ++i) {
    if (std::fgetc(file) == EOF) return;
  }
  // Counts how many letters of "IHDR" have been matched in a row; the width and height follow
  // directly after the fourth.
  int state = 0;
  for (;;) {
    const int c = std::fgetc(file);
    if (c == EOF) return;
    if (state == 0) {
      if (c == 'I') state = 1;
    } else if (state == 1) {
      state = c == 'H' ? 2 : 0;
    } else if (state == 2) {
      state = c == 'D' ? 3 : 0;
    } else {
      if (c == 'R') break;
      state = 0;
    }
  }
  uint32_t w = 0;
  uint32_t h = 0;
  if (!ReadBigEndian(file, 4, &w) || !ReadBigEndian(file, 4, &h)) return;
  *width = static_cast<float>(w);
  *height = static_cast<float>(h);
}

void ReadJpegSize(FILE* file, float* width, float* height) {
  *width = 0;
  *height = 0;
  std::rewind(file);
  if (std::fgetc(file) != 0xFF || std::fgetc(file) != 0xD8) return;
  for (;;) {
    int c = std::fgetc(file);
    if (c == EOF) return;
    if (c != 0xFF) continue;
    const int marker = std::fgetc(file);
    if (marker == EOF) return;
    // The end marker carries no length, so none is read for it.
    if (marker == 0xD9) continue;
    uint32_t length = 0;
    if (!ReadBigEndian(file, 2, &length)) return;
    // Frame headers share their range with C4 and CC, which hold coding tables and no size, so
    // those two are left out.
    const bool frame = (marker >= 0xC0 && marker <= 0xC3) || (marker >= 0xC5 && marker <= 0xCB) ||
                       (marker >= 0xCD && marker <= 0xCF);
    if (frame) {
      uint32_t h = 0;
      uint32_t w = 0;
      // One precision byte comes first, then the height before the width, the reverse of PNG.
      if (std::fgetc(file) == EOF || !ReadBigEndian(file, 2, &h) || !ReadBigEndian(file, 2, &w)) return;
      *width = static_cast<float>(w);
      *height = static_cast<float>(h);
      return;
    }
    // Compressed picture data starts after this marker, so a frame header not met by now is given
    // up.
    if (marker == 0xDA) return;
    // A length that does not even cover itself is damage: skipping back by it could
    // scan the same bytes for ever.
    if (length < 2) return;
    // The length includes its own two bytes, already read: a length of 16 leaves 14 to skip.
    for (uint32_t i = 2; i < length; ++i) {
      if (std::fgetc(file) == EOF) return;
    }
  }
}

bool EncodePng(const TImage& image, std::vector<uint8_t>* bytes) {
  // The buffer must match the size exactly, because libpng reads as many bytes as width and height
  // call for.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    return false;
  }
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = image.hasAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  std::vector<uint8_t> source;
  const void* pixels = image.rgba.data();
  if (!image.hasAlpha) {
    source.reserve(static_cast<size_t>(image.width) * image.height * 3);
    // Keeps the first three bytes of each pixel as R, G, B. The image does not record its order,
    // so one decoded as kBgra would come out with red and blue swapped.
    for (size_t i = 0; i < image.rgba.size(); i += 4) source.insert(source.end(), &image.rgba[i], &image.rgba[i] + 3);
    pixels = source.data();
  }
  png_alloc_size_t size = 0;
  // This first call only measures; the second writes and sets the size really used, to which the
  // buffer is then cut.
  if (!png_image_write_get_memory_size(png, size, 0, pixels, 0, nullptr)) return false;
  bytes->resize(size);
  if (!png_image_write_to_memory(&png, bytes->data(), &size, 0, pixels, 0, nullptr)) return false;
  bytes->resize(size);
  return true;
}

bool WritePngFile(const std::string& path, const TImage& image) {
  std::vector<uint8_t> bytes;
  // Encoding comes before opening, so a picture that fails to encode does not empty an existing
  // file.
  if (!EncodePng(image, &bytes)) return false;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing flushes buffered bytes and can fail by itself. It stands first in the condition so the
  // file is closed even after a short write.
  return std::fclose(file) == 0 && ok;
}
