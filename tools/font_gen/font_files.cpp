/*
 * Stores rendered glyph pages on disk: WritePagePng writes one page's pixels as an RGBA PNG, and
 * WriteBft writes the table that locates each glyph on its page. The table is built in memory with
 * TLittleEndianWriter, because its length has to precede it. Both functions report write errors
 * through their result and may leave a partial file behind.
 */
#include "tools/font_gen/font_files.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <png.h>

namespace {

class TLittleEndianWriter {
 public:
  void U16(uint16_t value) { Bytes(&value, 2); }
  void I16(int16_t value) { Bytes(&value, 2); }
  void I32(int32_t value) { Bytes(&value, 4); }
  void U32(uint32_t value) { Bytes(&value, 4); }
  void F32(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    U32(bits);
  }
  void Raw(const std::string& text) { data_.insert(data_.end(), text.begin(), text.end()); }
  std::vector<uint8_t>& data() { return data_; }

 private:
  // Takes at most 4 bytes, the size of `word`, and emits the lowest byte first: U32 of 0x01020304
  // gives 04 03 02 01.
  void Bytes(const void* value, size_t count) {
    uint32_t word = 0;
    std::memcpy(&word, value, count);
    for (size_t i = 0; i < count; ++i) data_.push_back(static_cast<uint8_t>(word >> (8 * i)));
  }
  std::vector<uint8_t> data_;
};

}  // namespace

bool WritePagePng(const std::string& path, const TGlyphPage& page) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by jumping back to this setjmp, so it must run before the calls below.
  // The test of `info` comes first because png_jmpbuf needs a valid `png`.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, page.width, page.height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int row = 0; row < page.height; ++row)
    png_write_row(png, page.rgba.data() + static_cast<size_t>(row) * page.width * 4);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed write.
  return std::fclose(file) == 0;
}

bool WriteBft(const std::string& path, const std::vector<TGlyphPage>& pages,
              const std::vector<std::string>& pageNames) {
  TLittleEndianWriter payload;
  payload.I32(static_cast<int32_t>(pages.size()));
  // `pageNames` runs parallel to `pages` and must hold a name for each of them.
  for (size_t i = 0; i < pages.size(); ++i) {
    const TGlyphPage& page = pages[i];
    payload.I32(page.size);
    // The stored length counts the terminating zero written after the name: "a_12.png" has 8
    // characters and is stored as 9.
    payload.U16(static_cast<uint16_t>(pageNames[i].size() + 1));
    payload.Raw(pageNames[i]);
    payload.Raw(std::string(1, '\0'));
    payload.I32(static_cast<int32_t>(page.cells.size()));
    payload.I16(static_cast<int16_t>(page.lineHeight));
    const float width = static_cast<float>(page.width);
    const float height = static_cast<float>(page.height);
    for (const TGlyphCell& cell : page.cells) {
      payload.U16(cell.code);
      payload.U16(cell.width);
      // Edges are stored as fractions of the page, left, right, top, bottom. A cell at x 1 and 8
      // wide on a 64 pixel page gets 1/64 and 9/64. The bottom uses the line height, which all
      // cells of a page share.
      payload.F32(static_cast<float>(cell.x) / width);
      payload.F32(static_cast<float>(cell.x + cell.width) / width);
      payload.F32(static_cast<float>(cell.y) / height);
      payload.F32(static_cast<float>(cell.y + page.lineHeight) / height);
    }
  }
  TLittleEndianWriter file;
  // The length does not include its own 4 bytes.
  file.U32(static_cast<uint32_t>(payload.data().size()));
  file.data().insert(file.data().end(), payload.data().begin(), payload.data().end());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(file.data().data()),
            static_cast<std::streamsize>(file.data().size()));
  // Closing before the test lets a failed flush show in the stream's state.
  out.close();
  return static_cast<bool>(out);
}
