#pragma once
// Optional fields of the binary animation form: a presence byte, then the value only
// when that byte is 0 (any other presence byte: absent, nothing follows).

#include <cstdint>
#include <string>

#include "engine/binary/binary.h"

// True (and the value in `out`) when the field is present and read completely.
inline bool ReadOptionalString(SBinary& data, std::string& out) {
  if (data.ReadByte() != 0) return false;
  out = data.ReadString();
  return !data.Failed();
}
inline bool ReadOptionalFloat(SBinary& data, float& out) {
  if (data.ReadByte() != 0) return false;
  out = data.ReadFloat();
  return !data.Failed();
}
inline bool ReadOptionalByte(SBinary& data, uint8_t& out) {
  if (data.ReadByte() != 0) return false;
  out = data.ReadByte();
  return !data.Failed();
}
inline bool ReadOptionalI16(SBinary& data, int16_t& out) {
  if (data.ReadByte() != 0) return false;
  out = data.ReadI16();
  return !data.Failed();
}
