/*
 * Makes damaged variants of a text that holds quoted attributes. The text is scanned once for its
 * attributes, then each round makes up to four copies, each from the undamaged text, so damage
 * never piles up from copy to copy. Every choice comes from one seeded generator, so the same
 * text, seed and count give the same copies; adding or moving a draw changes what later draws
 * pick.
 */
#include "tests/support/content_damage.h"

#include <optional>
#include <random>

namespace testing_support {

namespace {

// Where each attribute (name="value") of the text starts and ends, and its value.
struct TAttributeSpan {
  // Offsets are half-open: start is the blank before the name, end is one past the closing quote,
  // and the value leaves its quotes out. An attribute a="1" after a blank at 0 gives 0, 6, 4 and
  // 5.
  size_t start = 0;
  size_t end = 0;
  size_t valueStart = 0;
  size_t valueEnd = 0;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

// The attribute that starts with the blank at `at` (a blank, a name, '=', a quoted value,
// blanks allowed around '='), or none.
std::optional<TAttributeSpan> AttributeAt(const std::string& text, size_t at) {
  size_t i = at;
  // Reads text[at] unchecked, so the caller keeps `at` inside the text. Just one blank is taken:
  // in a run of blanks, only the last can start an attribute.
  if (!IsSpace(text[i++]) || i >= text.size() || !IsNameStart(text[i])) return std::nullopt;
  while (i < text.size() && IsNameChar(text[i])) ++i;
  while (i < text.size() && IsSpace(text[i])) ++i;
  if (i >= text.size() || text[i++] != '=') return std::nullopt;
  while (i < text.size() && IsSpace(text[i])) ++i;
  if (i >= text.size() || text[i++] != '"') return std::nullopt;
  const size_t close = text.find('"', i);
  if (close == std::string::npos) return std::nullopt;
  return TAttributeSpan{at, close + 1, i, close};
}

std::vector<TAttributeSpan> AttributeSpans(const std::string& text) {
  std::vector<TAttributeSpan> spans;
  for (size_t at = 0; at < text.size();) {
    if (std::optional<TAttributeSpan> span = AttributeAt(text, at)) {
      spans.push_back(*span);
      // Jumping past the closing quote keeps blanks inside a value from being tried as the start
      // of another attribute.
      at = span->end;
    } else {
      ++at;
    }
  }
  return spans;
}

}  // namespace

const std::vector<std::string>& ExtremeNumbers() {
  static const std::vector<std::string> numbers = {"99999999999", "2147483647", "-2147483648", "-1", "0",
                                                   "1e30",        "-1e30",      "nan",         "inf", "65536"};
  return numbers;
}

std::vector<TDamagedCopy> DamagedCopies(const std::string& text, uint32_t seed, int count) {
  std::mt19937 random(seed);
  auto below = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(random() % n); };
  const std::vector<TAttributeSpan> attributes = AttributeSpans(text);
  std::vector<TDamagedCopy> copies;
  for (int i = 0; i < count && !text.empty(); ++i) {
    std::string flipped = text;
    const size_t flips = 1 + below(4);
    for (size_t k = 0; k < flips; ++k) flipped[below(text.size())] ^= static_cast<char>(1u << below(8));
    copies.push_back({"flips #" + std::to_string(i), flipped});
    // The length is at most one less than the text's, so a cut copy is always shorter, and may be
    // empty.
    const size_t length = below(text.size());
    copies.push_back({"cut to " + std::to_string(length), text.substr(0, length)});
    if (attributes.empty()) continue;
    const TAttributeSpan& gone = attributes[below(attributes.size())];
    copies.push_back({"deleted attribute at " + std::to_string(gone.start),
                      text.substr(0, gone.start) + text.substr(gone.end)});
    // Numbers go in where numbers were; every attribute otherwise.
    const TAttributeSpan* changed = &attributes[below(attributes.size())];
    // Up to eight draws look for a value made only of digits, dots and minus signs: "12.5" will
    // do, "12px" will not. If none turns up, the attribute drawn above is used.
    for (int tries = 0; tries < 8; ++tries) {
      const TAttributeSpan& candidate = attributes[below(attributes.size())];
      const std::string value = text.substr(candidate.valueStart, candidate.valueEnd - candidate.valueStart);
      if (!value.empty() && value.find_first_not_of("-.0123456789") == std::string::npos) {
        changed = &candidate;
        break;
      }
    }
    const std::string& number = ExtremeNumbers()[below(ExtremeNumbers().size())];
    copies.push_back({"number " + number + " at " + std::to_string(changed->valueStart),
                      text.substr(0, changed->valueStart) + number + text.substr(changed->valueEnd)});
  }
  return copies;
}

}  // namespace testing_support
