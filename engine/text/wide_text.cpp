/*
 * Turns zero-terminated byte strings into UTF-16, from UTF-8 or from Windows-1252. Neither
 * conversion reports failure: a null pointer gives an empty string, and malformed UTF-8 gives
 * replacement characters.
 */
#include "engine/text/wide_text.h"

#include <cstdint>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Indexed by the byte minus 0x80: byte 0x93 reads entry 19, 0x201C. Bytes the code page leaves
// undefined, such as 0x81, keep their own value.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::u16string Utf8ToWide(const char* text) {
  std::u16string result;
  if (!text) return result;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t i = 0;
  while (bytes[i] != 0) {
    unsigned char lead = bytes[i];
    if (lead < 0x80) {
      result.push_back(lead);
      ++i;
      continue;
    }
    int extra = 0;
    // minimum is the smallest code that needs this many bytes, so an overlong form such as E0 80
    // 80 is refused.
    uint32_t code = 0, minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) extra = 1, code = lead & 0x1F, minimum = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) extra = 2, code = lead & 0x0F, minimum = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) extra = 3, code = lead & 0x07, minimum = 0x10000;
    size_t next = i + 1;
    int taken = 0;
    // The zero terminator is no continuation byte, so a sequence cut short by the end of the text
    // stops here and nothing past it is read.
    while (taken < extra && IsContinuation(bytes[next])) {
      code = (code << 6) | (bytes[next] & 0x3F);
      ++next;
      ++taken;
    }
    bool valid = extra > 0 && taken == extra && code >= minimum && code <= 0x10FFFF &&
                 !(code >= 0xD800 && code <= 0xDFFF);
    if (!valid) {
      // One replacement for the lead byte and whatever continuation bytes followed it.
      result.push_back(kReplacement);
      // The byte that broke the sequence is read again as a new lead: E2 82 41 gives one
      // replacement and then "A".
      i = extra > 0 ? next : i + 1;
      continue;
    }
    if (code >= 0x10000) {
      // U+1F600 leaves 0xF600, which splits into the surrogates D83D and DE00.
      code -= 0x10000;
      result.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      result.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      result.push_back(static_cast<char16_t>(code));
    }
    i = next;
  }
  return result;
}

std::u16string AnsiToWide(const char* text) {
  std::u16string result;
  if (!text) return result;
  for (const auto* byte = reinterpret_cast<const unsigned char*>(text); *byte; ++byte)
    result.push_back(*byte >= 0x80 && *byte < 0xA0 ? kCp1252High[*byte - 0x80] : *byte);
  return result;
}
