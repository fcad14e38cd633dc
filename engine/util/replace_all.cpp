/*
 * Replaces text in place, searching again from the front after each replacement.
 */
#include "engine/util/replace_all.h"

void ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement) {
  // Such a replacement would be found again on every pass, and the loop would not end.
  const bool once = replacement.find(pattern) != std::string::npos;
  for (size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern)) {
    text.replace(at, pattern.size(), replacement);
    if (once) return;
  }
}
