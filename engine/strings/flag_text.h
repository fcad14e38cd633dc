#pragma once
// Yes/no values in content files, saves, entity values and script answers are the
// words "true" and "false". Each reader says what any other text (missing, empty,
// misspelt) means, because the readers differ: some treat a value as on unless it says
// "false", others as off unless it says "true".

#include <string_view>

// "true" → true, "false" → false, anything else → fallback.
bool FlagFromText(std::string_view text, bool fallback);

// True when the text is one of the two words, for the readers that keep what they had
// when the value says neither.
bool IsFlagText(std::string_view text);

// The word stored for a flag.
const char* FlagText(bool flag);
