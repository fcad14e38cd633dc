#pragma once
// The text helper that strips the style tags of texts and fills the placeholders of
// localised templates.

#include <string>

// Replaces the pattern in text, in place. When the replacement itself contains the
// pattern, only the first occurrence is replaced. Otherwise each pass searches again
// from the start, so occurrences that a replacement forms with its neighbours are
// replaced too ("aaabbb" without "ab" becomes ""). An empty pattern is found at the
// start of every replacement: the replacement is inserted once, at the front.
void ReplaceAll(std::string& text, const std::string& pattern, const std::string& replacement);
