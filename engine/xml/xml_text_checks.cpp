#include "engine/xml/xml_text_checks.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

bool StartsAt(const std::string& text, size_t at, const char* prefix) {
  return text.compare(at, std::char_traits<char>::length(prefix), prefix) == 0;
}

// The offset just past the first `end` from `from`, or the text's size.
size_t PastNext(const std::string& text, size_t from, const char* end) {
  size_t found = text.find(end, from);
  return found == std::string::npos ? text.size() : found + std::char_traits<char>::length(end);
}

// The offset of the first of `stops` from `from` that is not inside a quoted value, or
// the text's size.
size_t FindOutsideQuotes(const std::string& text, size_t from, const char* stops) {
  char quote = 0;
  for (size_t i = from; i < text.size(); ++i) {
    char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c != '\0' && std::strchr(stops, c)) {
      return i;
    }
  }
  return text.size();
}

// The offset of the '>' that closes a tag starting at `from`.
size_t TagEnd(const std::string& text, size_t from) { return FindOutsideQuotes(text, from, ">"); }

// TinyXML takes '<' followed by a letter, '_' or any byte above 126 as an element.
bool OpensElement(const std::string& text, size_t at) {
  if (at + 1 >= text.size()) return false;
  unsigned char next = static_cast<unsigned char>(text[at + 1]);
  return next >= 127 || std::isalpha(next) || next == '_';
}

// Between top-level nodes TinyXML passes over white space and byte order marks: the
// bytes to pass at `at` (0 for anything else).
size_t SpaceBetweenNodes(const std::string& text, size_t at) {
  if (std::isspace(static_cast<unsigned char>(text[at]))) return 1;
  bool mark = StartsAt(text, at, "\xEF\xBB\xBF") || StartsAt(text, at, "\xEF\xBF\xBE") ||
              StartsAt(text, at, "\xEF\xBF\xBF");
  return mark ? 3 : 0;
}

}  // namespace

bool BlankInternalSubset(std::string& text) {
  size_t doctype = text.find("<!DOCTYPE");
  if (doctype == std::string::npos) return false;
  // The subset opens with the first '[' outside quotes before the declaration's '>'.
  size_t open = FindOutsideQuotes(text, doctype + 9, "[>");
  if (open == text.size() || text[open] != '[') return false;
  // It closes with the first ']' outside quotes and comments.
  size_t close = FindOutsideQuotes(text, open + 1, "]<");
  while (close < text.size() && text[close] == '<') {
    close = StartsAt(text, close, "<!--") ? PastNext(text, close + 4, "-->") : close + 1;
    close = FindOutsideQuotes(text, close, "]<");
  }
  size_t last = std::min(close, text.size() - 1);
  for (size_t i = open; i <= last; ++i)
    if (text[i] != '\n') text[i] = ' ';
  return true;
}

TXmlTextFault FindXmlTextFault(const std::string& text, int maxNesting) {
  int depth = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      size_t space = depth == 0 ? SpaceBetweenNodes(text, i) : 1;
      if (space == 0) return {i, "text outside every element", true};
      i += space;
      continue;
    }
    if (StartsAt(text, i, "<!--")) {
      i = PastNext(text, i + 4, "-->");
    } else if (StartsAt(text, i, "<![CDATA[")) {
      i = PastNext(text, i + 9, "]]>");
    } else if (StartsAt(text, i, "<?xml")) {
      i = TagEnd(text, i + 5) + 1;
    } else if (StartsAt(text, i, "</")) {
      if (depth > 0) --depth;
      i = PastNext(text, i + 2, ">");
    } else if (OpensElement(text, i)) {
      size_t end = TagEnd(text, i + 1);
      bool selfClosing = end < text.size() && text[end - 1] == '/';
      if (!selfClosing && ++depth > maxNesting)
        return {i, "elements nested more than " + std::to_string(maxNesting) + " deep"};
      i = end + 1;
    } else {
      i = PastNext(text, i + 1, ">");  // declarations, instructions, a stray '<': to the first '>'
    }
  }
  return {};
}
