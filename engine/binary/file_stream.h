#pragma once
// Single values and length-prefixed texts on an open file stream (the caller opens
// and closes it). Values are little-endian; a short read leaves the missing bytes
// zero. Stream text: a 32-bit signed character count, then the bytes, no terminator.

#include <cstdint>
#include <cstdio>
#include <string>

int32_t ReadInt32(FILE* stream);
int16_t ReadInt16(FILE* stream);
float ReadFloat32(FILE* stream);
uint8_t ReadInt8(FILE* stream);

// A stream text, cut at its first NUL. A negative count, or one larger than what is
// left in the stream (or than 64 MiB), is refused: false and an empty text.
bool ReadString(FILE* stream, std::string& text);
std::string ReadString(FILE* stream);

// Each returns the number of bytes written.
int WriteInt32(FILE* stream, int32_t value);
int WriteInt16(FILE* stream, int32_t value);  // the low 16 bits
int WriteInt8(FILE* stream, int32_t value);   // the low 8 bits
int WriteFloat32(FILE* stream, float value);
// False when not every byte was written.
bool WriteString(FILE* stream, const std::string& text);

// Bytes from the current position to the end; -1 when the stream cannot seek.
int64_t StreamBytesLeft(FILE* stream);
