/*
 * Holds bytes that are either its own (own_) or borrowed from a caller, and reads and writes
 * little-endian values in them. In both cases data_ and size_ describe the bytes, so the readers
 * need not know who owns them. Value reads go through Take, which moves the cursor or marks the
 * buffer failed; writes go through Append, which adds at the end and leaves the cursor alone.
 * Adopt and Attach replace the contents and clear the failure mark, so Failed() must be tested
 * before a buffer is reused.
 */
#include "engine/binary/binary.h"

#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/binary/file_stream.h"
#include "platform/runtime/log.h"

namespace {

constexpr int64_t kMaxSize = std::numeric_limits<int32_t>::max();

}  // namespace

bool SBinary::LoadFromFile(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  uint8_t header[4];
  bool ok = std::fread(header, 1, 4, file) == 4;
  uint32_t size = ok ? (header[0] | header[1] << 8 | header[2] << 16 | static_cast<uint32_t>(header[3]) << 24) : 0;
  // Measured after the header has been read: a 9-byte file leaves 5 here, so its size field may
  // say 5 at most.
  int64_t left = ok ? StreamBytesLeft(file) : -1;
  // A size past the file's bytes (damage) would allocate whatever the header claims, up
  // to gigabytes, and read garbage after the data.
  if (!ok || left < 0 || size > left || size > kMaxSize) {
    LogError("Binary file %s is truncated or its size is wrong", path.c_str());
    std::fclose(file);
    return false;
  }
  std::vector<uint8_t> bytes(size);
  ok = size == 0 || std::fread(bytes.data(), 1, size, file) == size;
  std::fclose(file);
  if (!ok) {
    LogError("Could not read binary file %s", path.c_str());
    return false;
  }
  // The buffer changes only here; each failure above returns with the old contents and cursor
  // intact.
  Adopt(std::move(bytes));
  return true;
}

bool SBinary::SaveToFile(const std::string& path) const {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  uint32_t size = static_cast<uint32_t>(size_);
  uint8_t header[4] = {static_cast<uint8_t>(size), static_cast<uint8_t>(size >> 8), static_cast<uint8_t>(size >> 16),
                       static_cast<uint8_t>(size >> 24)};
  bool ok = std::fwrite(header, 1, 4, file) == 4;
  if (ok && size_ > 0) ok = std::fwrite(data_, 1, size_, file) == static_cast<size_t>(size_);
  if (std::fclose(file) != 0) ok = false;  // a full disk shows here: not reported as saved
  return ok;
}

std::vector<uint8_t> SBinary::CopyOut() { return std::vector<uint8_t>(data_, data_ + size_); }

void SBinary::Attach(const uint8_t* bytes, int32_t size) {
  own_.clear();
  own_.shrink_to_fit();
  if (!bytes || size < 0) size = 0;  // a view of nothing: never read through null or a wild size
  data_ = bytes;
  size_ = size;
  readPos_ = 0;
  writeOffset_ = 0;
  borrowed_ = true;
  failed_ = false;
}

void SBinary::Clear() { Adopt({}); }

void SBinary::Adopt(std::vector<uint8_t>&& bytes) {
  own_ = std::move(bytes);
  data_ = own_.data();
  size_ = static_cast<int32_t>(own_.size());
  readPos_ = 0;
  writeOffset_ = 0;
  borrowed_ = false;
  failed_ = false;
}

bool SBinary::Seek(int32_t position) {
  if (position < 0 || position > size_) {
    readPos_ = size_;
    failed_ = true;
    return false;
  }
  readPos_ = position;
  return true;
}

// Relies on readPos_ staying within 0..size_: comparing with the remainder cannot overflow, as
// readPos_ + count could. With the cursor at 8 of 10, Take(4) finds 4 > 2, moves the cursor to 10
// and returns null. A pointer it returned earlier may dangle after an Append, which can move the
// block.
const uint8_t* SBinary::Take(int32_t count) {
  // A read past the end fails and answers nothing rather than reading past the buffer.
  if (count < 0 || count > size_ - readPos_) {
    readPos_ = size_;
    failed_ = true;
    return nullptr;
  }
  const uint8_t* p = data_ + readPos_;
  readPos_ += count;
  return p;
}

uint8_t SBinary::ReadByte() {
  const uint8_t* p = Take(1);
  return p ? p[0] : 0;
}

uint16_t SBinary::ReadU16() {
  const uint8_t* p = Take(2);
  return p ? static_cast<uint16_t>(p[0] | p[1] << 8) : 0;
}

uint32_t SBinary::ReadU32() {
  const uint8_t* p = Take(4);
  return p ? (p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24) : 0;
}

float SBinary::ReadFloat() {
  uint32_t bits = ReadU32();
  float value;
  std::memcpy(&value, &bits, 4);
  return value;
}

bool SBinary::ReadBytes(void* out, int32_t count) {
  const uint8_t* p = Take(count);
  if (!p) return false;
  if (count > 0) std::memcpy(out, p, count);
  return true;
}

// The bytes 03 00 61 62 00 give a count of 3, a NUL at index 2 and so the text "ab", with the
// cursor moved by 5 in all.
std::string SBinary::ReadString() {
  int32_t count = ReadU16();
  const uint8_t* p = Take(count);
  if (!p) return std::string();
  // The text runs to its first NUL, also past the count when none lies within it; the
  // buffer's end stops it where no NUL follows at all.
  const size_t left = static_cast<size_t>(data_ + size_ - p);
  const void* nul = std::memchr(p, 0, left);
  size_t length = nul ? static_cast<const uint8_t*>(nul) - p : left;
  return std::string(reinterpret_cast<const char*>(p), length);
}

bool SBinary::Append(const void* bytes, int32_t length) {
  if (borrowed_ || length < 0 || static_cast<int64_t>(size_) + length > kMaxSize) {
    LogError("Refused a write of %d bytes to a byte buffer", length);
    failed_ = true;
    return false;
  }
  own_.insert(own_.end(), static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + length);
  // The insert may have moved the block, so the old pointer can no longer be used.
  data_ = own_.data();
  // The old size is where the new bytes begin: adding 4 bytes to 10 gives a writeOffset_ of 10 and
  // a size_ of 14.
  writeOffset_ = size_;
  size_ += length;
  return true;
}

void SBinary::WriteU16(uint16_t value) {
  uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
  Append(b, 2);
}

void SBinary::WriteU32(uint32_t value) {
  uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
                  static_cast<uint8_t>(value >> 24)};
  Append(b, 4);
}

void SBinary::WriteFloat(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  WriteU32(bits);
}

bool SBinary::WriteString(const std::string& text) {
  size_t length = text.size();
  // The stored count is length + 1, so 65534 is the longest text whose count still fits in 16
  // bits.
  if (length > 65534) {
    LogError("A text of %zu bytes is too long for its 16-bit length field; refused", length);
    failed_ = true;
    return false;
  }
  // Two count bytes, the text, and a NUL that comes from the vector's zero fill. A 300-byte text
  // stores 301 as 2D 01.
  std::vector<uint8_t> block(length + 3);
  block[0] = static_cast<uint8_t>(length + 1);
  block[1] = static_cast<uint8_t>((length + 1) >> 8);
  std::memcpy(block.data() + 2, text.data(), length);
  // Count and text go in as one block, so a refusal cannot leave a count without its text.
  if (!Append(block.data(), static_cast<int32_t>(block.size()))) return false;
  // Steps over the count, so that the offset marks the first character.
  writeOffset_ += 2;
  return true;
}
