#pragma once
// Conversions between text and numbers (always in the "C" locale), and small text helpers.

#include <cstdint>
#include <string>

// The number at the start of text, truncated toward zero and limited to the int
// range; text that is no number gives 0 ("3.9" gives 3).
int StringToInt(const std::string& text);
float StringToFloat(const std::string& text);
// The text read as a float (StringToFloat), then truncated toward zero and held to the
// int range, NaN 0 (TruncToInt): the whole number of a value that scripts and files
// keep as float text. Through the float, "16777217" reads 16777216 where StringToInt
// keeps it.
int32_t WholeNumber(const std::string& text);
// The text read as atof reads it (the C locale), in double precision.
double StringToDouble(const std::string& text);

std::string CharToString(char c);

// Position of the first occurrence of needle, or -1.
int FindSubstring(const std::string& text, const std::string& needle);

// printf-style formatting into a 1024-byte buffer. A result longer than 1023
// characters is cut to its first 1023. The format must come from code, never data.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Text for a log line: a NUL as "\0" and other control bytes as "\xNN", so that a key
// holding one is logged whole instead of cut at it.
std::string PrintableText(const std::string& text);

struct TPathParts {
  std::string name;       // between the last '/' and the next '.'
  std::string folder;     // up to and including the last '/'
  std::string extension;  // after the first '.' found scanning back to index 1
};
// Only '/' separates; index 0 is never examined. A path without '/' has no name.
TPathParts SplitPath(const std::string& path);

// The text cut to at most maxBytes bytes, never inside a UTF-8 sequence.
std::string Utf8Prefix(const std::string& text, size_t maxBytes);
