/*
 * Reads and writes numbers and counted texts at a stream's current position, assembling each
 * number from single bytes so that the host's byte order does not matter. The number functions
 * convert types around ReadLittle and WriteLittle, while text reading checks its count before it
 * allocates. The stream's position is the only state between calls, so values must be read in the
 * order and widths in which they were written.
 */
#include "engine/binary/file_stream.h"

#include <cstring>
#include <vector>

namespace {

constexpr int32_t kMaxStreamText = 64 * 1024 * 1024;

// The width is at most 4, and high bytes that are not read stay zero: FE FF at width 2 gives
// 0x0000FFFE, which the cast in ReadInt16 turns into -2.
uint32_t ReadLittle(FILE* stream, int width) {
  uint8_t bytes[4] = {0, 0, 0, 0};
  (void)std::fread(bytes, 1, width, stream);
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

int WriteLittle(FILE* stream, uint32_t value, int width) {
  uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                      static_cast<uint8_t>(value >> 24)};
  return static_cast<int>(std::fwrite(bytes, 1, width, stream));
}

}  // namespace

int32_t ReadInt32(FILE* stream) { return static_cast<int32_t>(ReadLittle(stream, 4)); }
int16_t ReadInt16(FILE* stream) { return static_cast<int16_t>(ReadLittle(stream, 2)); }
uint8_t ReadInt8(FILE* stream) { return static_cast<uint8_t>(ReadLittle(stream, 1)); }

float ReadFloat32(FILE* stream) {
  uint32_t bits = ReadLittle(stream, 4);
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

bool ReadString(FILE* stream, std::string& text) {
  text.clear();
  // Read directly rather than with ReadInt32, whose zero after a short read would pass for a valid
  // empty text.
  uint8_t header[4];
  if (std::fread(header, 1, 4, stream) != 4) return false;
  int32_t count = static_cast<int32_t>(header[0] | header[1] << 8 | header[2] << 16 |
                                       static_cast<uint32_t>(header[3]) << 24);
  // A damaged count would allocate gigabytes or read the rest of the file as garbage text.
  if (count < 0 || count > kMaxStreamText) return false;
  int64_t left = StreamBytesLeft(stream);
  // When the stream cannot seek, left is -1 and this test is skipped; the size cap and the fread
  // result still catch a bad count.
  if (left >= 0 && count > left) return false;
  std::vector<char> bytes(count);
  if (count > 0 && std::fread(bytes.data(), 1, count, stream) != static_cast<size_t>(count)) return false;
  const void* nul = count > 0 ? std::memchr(bytes.data(), 0, count) : nullptr;
  size_t length = nul ? static_cast<const char*>(nul) - bytes.data() : count;
  text.assign(bytes.data(), length);
  return true;
}

std::string ReadString(FILE* stream) {
  std::string text;
  ReadString(stream, text);
  return text;
}

int WriteInt32(FILE* stream, int32_t value) { return WriteLittle(stream, static_cast<uint32_t>(value), 4); }
int WriteInt16(FILE* stream, int32_t value) { return WriteLittle(stream, static_cast<uint32_t>(value), 2); }
int WriteInt8(FILE* stream, int32_t value) { return WriteLittle(stream, static_cast<uint32_t>(value), 1); }

int WriteFloat32(FILE* stream, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  return WriteLittle(stream, bits, 4);
}

bool WriteString(FILE* stream, const std::string& text) {
  // The reader refuses texts this long, so writing one would leave the rest of the
  // file unreadable: report it instead.
  if (text.size() > static_cast<size_t>(kMaxStreamText)) return false;
  if (WriteInt32(stream, static_cast<int32_t>(text.size())) != 4) return false;
  return text.empty() || std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

// Seeks to the end and back, so that the caller can read on from the same place: at position 4 of
// a 10-byte file the answer is 6.
int64_t StreamBytesLeft(FILE* stream) {
  long here = std::ftell(stream);
  if (here < 0 || std::fseek(stream, 0, SEEK_END) != 0) return -1;
  long end = std::ftell(stream);
  if (end < 0 || std::fseek(stream, here, SEEK_SET) != 0) return -1;
  return static_cast<int64_t>(end) - here;
}
