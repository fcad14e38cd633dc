/*
 * Collects the character codes a font should carry into a sorted set without duplicates.
 * BaseCharset gives the fixed part, and AddCharsOfFile adds what a text uses by decoding numeric
 * references and UTF-8. Decoded codes pass through AddCode, which drops unwanted ones, so the
 * decoder can answer 0 for bad input.
 */
#include "tools/font_gen/charset.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// Windows-1252 bytes 0x80-0x9F that stand for characters (the five unused bytes are left out).
const uint16_t kCp1252High[] = {0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6,
                                0x2030, 0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C,
                                0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A,
                                0x0153, 0x017E, 0x0178};

void AddCode(uint32_t code, std::set<uint16_t>& codes) {
  if (code < 0x20 || (code >= 0x7F && code < 0xA0)) return;
  if (code > 0xFFFF || (code >= 0xD800 && code <= 0xDFFF)) return;
  codes.insert(static_cast<uint16_t>(code));
}

// Decodes one UTF-8 sequence at text[i]; invalid bytes decode as themselves and are skipped.
uint32_t DecodeUtf8(const std::string& text, size_t& i) {
  unsigned char lead = static_cast<unsigned char>(text[i++]);
  int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (lead >= 0x80 && extra == 0) return 0;
  // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for 1, 2 or 3 extra bytes. For
  // E2 82 AC the code goes 0x2, 0x82, 0x20AC.
  uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so a cut-off sequence does not swallow the character
    // after it.
    if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
  }
  return code;
}

}  // namespace

std::set<uint16_t> BaseCharset() {
  std::set<uint16_t> codes;
  for (uint32_t code = 0x20; code <= 0xFF; ++code) AddCode(code, codes);
  for (uint16_t code : kCp1252High) codes.insert(code);
  return codes;
}

bool AddCharsOfFile(const std::string& path, std::set<uint16_t>& codes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (size_t i = 0; i < text.size();) {
    if (text.compare(i, 2, "&#") == 0) {
      size_t end = text.find(';', i);
      // The limit leaves at most 8 decimal or 7 hex digits, which fit 32 bits. "&#8364;" has its
      // end 6 past the start and gives 0x20AC. Anything malformed falls through and is read as
      // plain characters.
      if (end != std::string::npos && end - i <= 10) {
        bool hex = i + 2 < end && (text[i + 2] == 'x' || text[i + 2] == 'X');
        std::string digits = text.substr(i + (hex ? 3 : 2), end - i - (hex ? 3 : 2));
        char* stop = nullptr;
        unsigned long code = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
        if (!digits.empty() && stop && *stop == 0) {
          AddCode(static_cast<uint32_t>(code), codes);
          i = end + 1;
          continue;
        }
      }
    }
    AddCode(DecodeUtf8(text, i), codes);
  }
  return true;
}
