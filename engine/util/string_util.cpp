/*
 * Parses numbers from text and holds small string helpers. The number functions share one strtod_l
 * call with a fixed "C" locale, so a decimal point reads the same whatever locale the process has
 * set; each then narrows the double in its own way.
 */
#include "engine/util/string_util.h"

#include <locale.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "engine/math/float_math.h"

namespace {

double ParseDouble(const std::string& text) {
  // Made once, on the first call, and kept until the process ends.
  static locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  return strtod_l(text.c_str(), nullptr, cLocale);
}

}  // namespace

int StringToInt(const std::string& text) {
  double value = ParseDouble(text);
  // "1e30" or "nan" in a data file: converting such a double to int is undefined.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  // Written as a subtraction because 2147483648 does not fit an int.
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(value);
}

float StringToFloat(const std::string& text) { return static_cast<float>(ParseDouble(text)); }

int32_t WholeNumber(const std::string& text) { return TruncToInt(StringToFloat(text)); }

double StringToDouble(const std::string& text) { return ParseDouble(text); }

std::string CharToString(char c) { return std::string(1, c); }

int FindSubstring(const std::string& text, const std::string& needle) {
  size_t pos = text.find(needle);
  return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

std::string FormatString(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  int written = std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  // A negative count means the formatting itself failed, so the buffer is not used.
  if (written < 0) return std::string();
  // vsnprintf always terminates; a longer result keeps its first 1023 characters.
  return std::string(buffer);
}

TPathParts SplitPath(const std::string& path) {
  TPathParts parts;
  // Each dot met overwrites the extension, so the one nearest the front decides: "a/b.tar.gz"
  // gives folder "a/", name "b" and extension "tar.gz".
  for (size_t i = path.size(); i-- > 1;) {
    if (path[i] == '.') {
      parts.extension = path.substr(i + 1);
    } else if (path[i] == '/' && parts.name.empty() && parts.folder.empty()) {
      size_t dot = path.find('.', i + 1);
      parts.name = path.substr(i + 1, dot == std::string::npos ? std::string::npos : dot - i - 1);
      // Never empty once set, so the slashes further left no longer match, even when the name is
      // empty.
      parts.folder = path.substr(0, i + 1);
    }
  }
  return parts;
}

std::string Utf8Prefix(const std::string& text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // text[end] is the first byte cut off. While it is a continuation byte the cut would split a
  // character, so it moves back: a two-byte character cut to 1 byte gives "".
  size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::string PrintableText(const std::string& text) {
  std::string printable;
  printable.reserve(text.size());
  // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and taken for control bytes.
  for (unsigned char c : text) {
    if (c == 0) {
      printable += "\\0";
    } else if (c < 0x20 || c == 0x7f) {
      // Four characters such as "\x0a" and the NUL.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      printable += escaped;
    } else {
      printable += static_cast<char>(c);
    }
  }
  return printable;
}
