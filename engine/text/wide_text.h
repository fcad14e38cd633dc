#pragma once
// Conversions of byte texts to UTF-16.

#include <string>

// UTF-8 to UTF-16. An invalid or truncated sequence becomes U+FFFD; code points above
// the basic plane become surrogate pairs.
std::u16string Utf8ToWide(const char* text);

// The system's single-byte code page (Windows-1252, the code page typed characters
// arrive in) to UTF-16. The five bytes that code page leaves unassigned map to the
// control characters of the same value.
std::u16string AnsiToWide(const char* text);
