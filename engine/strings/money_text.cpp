/*
 * Writes an amount into a template, copying text from left to right and replacing printf-style
 * integer directives that open with # or %. FormatMoneyText finds the marks and turns a doubled
 * mark into one percent sign; FormatDirective checks and formats the rest, and appends to the
 * output only on success.
 */
#include "engine/strings/money_text.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

bool IsMark(char c) { return c == '#' || c == '%'; }

// Up to two digits from at; false when a third follows.
bool SkipShortNumber(const std::string& text, size_t& at) {
  size_t digits = 0;
  while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
    ++at;
    ++digits;
  }
  return digits <= 2;
}

// The integer directive starting at the mark at, formatted with the amount; its length
// in end. False when what follows the mark is no integer directive.
bool FormatDirective(const std::string& text, size_t at, int64_t amount, std::string& out, size_t& end) {
  size_t i = at + 1;
  std::string directive = "%";
  while (i < text.size() && std::strchr("-+ 0", text[i]) != nullptr) directive += text[i++];
  size_t start = i;
  if (!SkipShortNumber(text, i)) return false;
  directive.append(text, start, i - start);
  if (i < text.size() && text[i] == '.') {
    start = i++;
    if (!SkipShortNumber(text, i)) return false;
    directive.append(text, start, i - start);
  }
  if (i >= text.size() || std::strchr("diuoxX", text[i]) == nullptr) return false;
  const char conversion = text[i];
  // The length must match the long long arguments below. A template that brings its own, such as
  // %ld, has already been rejected.
  directive += "ll";
  directive += conversion;
  // Width and precision have at most two digits, so the longest result is 99 digits and a sign.
  char buffer[128];
  if (conversion == 'd' || conversion == 'i')
    std::snprintf(buffer, sizeof buffer, directive.c_str(), static_cast<long long>(amount));
  else
    std::snprintf(buffer, sizeof buffer, directive.c_str(),
                  static_cast<unsigned long long>(static_cast<uint32_t>(amount)));
  out += buffer;
  end = i + 1;
  return true;
}

}  // namespace

std::string FormatMoneyText(const std::string& templateText, int64_t amount) {
  std::string text;
  for (size_t i = 0; i < templateText.size();) {
    if (!IsMark(templateText[i])) {
      text += templateText[i++];
      continue;
    }
    if (i + 1 < templateText.size() && IsMark(templateText[i + 1])) {
      text += '%';
      i += 2;
      continue;
    }
    size_t end = 0;
    if (FormatDirective(templateText, i, amount, text, end)) {
      i = end;
    } else {
      // Only the mark is copied, so %s comes out unchanged.
      text += templateText[i++];
    }
  }
  return text;
}
