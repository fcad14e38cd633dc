/*
 * Add, Hex and Decimal all pass their characters through Put, so its bounds check covers them.
 */
#include "platform/crash/signal_safe_text.h"

TSignalSafeText::TSignalSafeText(char* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {
  if (capacity_ > 0) buffer_[0] = '\0';
}

void TSignalSafeText::Put(char c) {
  // One byte stays reserved for the terminator: a capacity of 4 holds three characters. Adding to
  // the length, rather than subtracting from the capacity, keeps a capacity of 0 from wrapping.
  if (length_ + 1 >= capacity_) return;
  buffer_[length_++] = c;
  buffer_[length_] = '\0';
}

TSignalSafeText& TSignalSafeText::Add(const char* text) {
  if (!text) return *this;
  while (*text) Put(*text++);
  return *this;
}

TSignalSafeText& TSignalSafeText::Hex(uintptr_t value) {
  char digits[2 * sizeof(uintptr_t)];
  int count = 0;
  do {
    // Digits come out lowest first and are put in reverse; the do-while makes 0 print as "0".
    digits[count++] = "0123456789abcdef"[value & 0xF];
    value >>= 4;
  } while (value != 0);
  while (count > 0) Put(digits[--count]);
  return *this;
}

TSignalSafeText& TSignalSafeText::Decimal(intptr_t value) {
  // Work on the magnitude as unsigned so that the most negative value is printed too.
  uintptr_t magnitude = value < 0 ? uintptr_t(0) - static_cast<uintptr_t>(value) : static_cast<uintptr_t>(value);
  if (value < 0) Put('-');
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  while (count > 0) Put(digits[--count]);
  return *this;
}
