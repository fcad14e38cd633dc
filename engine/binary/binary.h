#pragma once
// SBinary: a growable byte buffer with a read cursor, the base of every binary format.
//
// Encodings: integers and floats little-endian in their natural width, no padding.
// Buffer text: u16 byte count n including the terminating NUL, then the characters
// and the NUL (the empty text is 01 00 00).
//
// Every reader checks what is left: a read past the end returns 0 (or an empty text),
// moves the read position to the end and marks the buffer as failed, so format
// readers that loop until AtEnd() stop, and can test Failed() afterwards.

#include <cstdint>
#include <string>
#include <vector>

class SBinary {
 public:
  SBinary() = default;
  SBinary(const SBinary&) = delete;
  SBinary& operator=(const SBinary&) = delete;

  // A copy of the whole data.
  virtual std::vector<uint8_t> CopyOut();
  virtual ~SBinary() = default;
  // Views bytes that belong to someone else: they are never written, reallocated or
  // freed by the buffer, and must outlive it. Releases the buffer's own bytes.
  virtual void Attach(const uint8_t* bytes, int32_t size);

  // File form: u32 size, then size bytes. False (buffer unchanged) when the file does
  // not open, or its size field promises more bytes than the file holds or over 2 GiB:
  // such a field would ask for a huge block or leave bytes unread that are then parsed.
  bool LoadFromFile(const std::string& path);
  // False when a write or the close fails, so that a lost save is not reported as done.
  bool SaveToFile(const std::string& path) const;

  // Back to a new, empty, owning buffer.
  void Clear();

  int32_t Size() const { return size_; }
  int32_t ReadPos() const { return readPos_; }
  int32_t Remaining() const { return size_ - readPos_; }
  const uint8_t* Data() const { return data_; }
  bool IsBorrowed() const { return borrowed_; }
  bool AtEnd() const { return readPos_ >= size_; }
  // A read ran past the end, or a write was refused.
  bool Failed() const { return failed_; }

  // Moves the read position; false (and failed) outside 0..size.
  bool Seek(int32_t position);
  bool Skip(int32_t count) { return Seek(readPos_ + count); }

  uint8_t ReadByte();
  uint16_t ReadU16();
  int16_t ReadI16() { return static_cast<int16_t>(ReadU16()); }
  uint32_t ReadU32();
  int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }
  float ReadFloat();
  bool ReadBytes(void* out, int32_t count);
  // A buffer text: it starts after its count and ends at its first NUL, before the count
  // or after it (at the buffer's end when no NUL follows); the cursor passes the count.
  std::string ReadString();

  // Appends bytes; refused (false, failed) on a borrowed buffer, whose memory belongs to
  // someone else and would be overwritten, or past 2 GiB, where the size would overflow
  // its 32 bits and later reads run past the data.
  bool Append(const void* bytes, int32_t length);
  void WriteByte(uint8_t value) { Append(&value, 1); }
  void WriteU16(uint16_t value);
  void WriteI16(int16_t value) { WriteU16(static_cast<uint16_t>(value)); }
  void WriteU32(uint32_t value);
  void WriteI32(int32_t value) { WriteU32(static_cast<uint32_t>(value)); }
  void WriteFloat(float value);
  // A text of 65535 bytes or more does not fit the u16 count: it is refused (logged,
  // failed, nothing written), since a wrapped count would have the reader cut the text
  // and read the rest of it as the next values.
  bool WriteString(const std::string& text);

 protected:
  // Bytes that the next read would consume, or null (and failed) when fewer are left.
  const uint8_t* Take(int32_t count);
  // Replaces the contents with an owned block.
  void Adopt(std::vector<uint8_t>&& bytes);

  std::vector<uint8_t> own_;
  const uint8_t* data_ = nullptr;
  int32_t size_ = 0;
  int32_t readPos_ = 0;
  int32_t writeOffset_ = 0;
  bool borrowed_ = false;
  bool failed_ = false;
};
