#pragma once
// Appends text and numbers to a caller's fixed buffer without allocating or
// calling anything that is unsafe inside a signal handler. Output past the end is
// dropped; the buffer always stays NUL-terminated.

#include <cstddef>
#include <cstdint>

class TSignalSafeText {
 public:
  TSignalSafeText(char* buffer, size_t capacity);

  TSignalSafeText& Add(const char* text);
  TSignalSafeText& Hex(uintptr_t value);       // lower case, no prefix
  TSignalSafeText& Decimal(intptr_t value);

  size_t length() const { return length_; }
  const char* c_str() const { return buffer_; }

 private:
  void Put(char c);

  char* buffer_;
  size_t capacity_;
  size_t length_ = 0;
};
