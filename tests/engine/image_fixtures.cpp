/*
 * Encodes a four-bytes-per-pixel picture as PNG or JPEG file bytes in memory; the JPEG path drops
 * the fourth byte of each pixel, and a failed PNG encode gives an empty string.
 */
#include "tests/engine/image_fixtures.h"

#include <cstdio>

#include <jpeglib.h>

namespace image_fixtures {

std::string PngBytes(const TImage& image) {
  std::vector<uint8_t> bytes;
  if (!EncodePng(image, &bytes)) return {};
  return std::string(bytes.begin(), bytes.end());
}

std::string JpegBytes(const TImage& image, bool progressive) {
  jpeg_compress_struct info;
  jpeg_error_mgr error;
  info.err = jpeg_std_error(&error);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(image.width);
  info.image_height = static_cast<JDIMENSION>(image.height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space, so that is set first; they also reset quality
  // and scan settings, so those follow.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  if (progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(image.width) * 3);
  while (info.next_scanline < info.image_height) {
    const uint8_t* source = &image.rgba[static_cast<size_t>(info.next_scanline) * image.width * 4];
    for (int x = 0; x < image.width; ++x) {
      for (int k = 0; k < 3; ++k) row[x * 3 + k] = source[x * 4 + k];
    }
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&info, &pointer, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // libjpeg settles buffer and size only on finishing, and leaves the malloc'd buffer for the
  // caller to free.
  std::string bytes(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return bytes;
}

}  // namespace image_fixtures
