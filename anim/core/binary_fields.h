#pragma once
// Optional fields of the binary animation form: a presence byte, then the value only
// when that byte is 0 (any other presence byte: absent, nothing follows).

#include <cstdint>
#include <string>

#include "engine/binary/binary.h"

// True (and the value in `out`) when the field is present and read completely.
template <class T>
bool ReadOptionalField(SBinary& data, T& out, T (SBinary::*read)()) {
  if (data.ReadByte() != 0) return false;
  out = (data.*read)();
  return !data.Failed();
}

inline bool ReadOptionalString(SBinary& data, std::string& out) {
  return ReadOptionalField(data, out, &SBinary::ReadString);
}
inline bool ReadOptionalFloat(SBinary& data, float& out) { return ReadOptionalField(data, out, &SBinary::ReadFloat); }
inline bool ReadOptionalByte(SBinary& data, uint8_t& out) { return ReadOptionalField(data, out, &SBinary::ReadByte); }
inline bool ReadOptionalI16(SBinary& data, int16_t& out) { return ReadOptionalField(data, out, &SBinary::ReadI16); }
