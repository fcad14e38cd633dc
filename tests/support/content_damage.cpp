#include "tests/support/content_damage.h"

#include <random>
#include <regex>

namespace testing_support {

namespace {

// Where each attribute (name="value") of the text starts and ends, and its value.
struct TAttributeSpan {
  size_t start = 0;
  size_t end = 0;
  size_t valueStart = 0;
  size_t valueEnd = 0;
};

std::vector<TAttributeSpan> AttributeSpans(const std::string& text) {
  static const std::regex attribute(R"re(\s[A-Za-z_:][-A-Za-z0-9_:.]*\s*=\s*"([^"]*)")re");
  std::vector<TAttributeSpan> spans;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), attribute); it != std::sregex_iterator(); ++it) {
    const std::smatch& match = *it;
    TAttributeSpan span;
    span.start = static_cast<size_t>(match.position(0));
    span.end = span.start + static_cast<size_t>(match.length(0));
    span.valueStart = static_cast<size_t>(match.position(1));
    span.valueEnd = span.valueStart + static_cast<size_t>(match.length(1));
    spans.push_back(span);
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
    const size_t length = below(text.size());
    copies.push_back({"cut to " + std::to_string(length), text.substr(0, length)});
    if (attributes.empty()) continue;
    const TAttributeSpan& gone = attributes[below(attributes.size())];
    copies.push_back({"deleted attribute at " + std::to_string(gone.start),
                      text.substr(0, gone.start) + text.substr(gone.end)});
    // Numbers go in where numbers were; every attribute otherwise.
    const TAttributeSpan* changed = &attributes[below(attributes.size())];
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
