#pragma once
// Numbers read back from saved texts (money, scores, prices kept in a profile or in an
// entity's values) are held to the range the game gives them: a damaged text such as
// "nan" or "1e30" must neither reach an integer cast nor be saved back.

#include <cstdint>
#include <string>

// text read as StringToFloat reads it (text that is no number gives 0), held to
// low..high. "nan", an infinity or a value outside the range is logged as
// "<what>=<text> is damaged; <value> is used" and replaced: NaN by 0 (by low when 0 is
// outside the range), anything else by the nearer limit.
float ReadNumberInRange(const std::string& text, float low, float high, const char* what);

// The same, truncated toward zero to a whole number.
int32_t ReadWholeNumberInRange(const std::string& text, int32_t low, int32_t high, const char* what);

// text read as atof reads it and truncated toward zero to an int: every whole number of
// the int32 range comes back as written. Only what cannot be an int ("nan", "1e30") is
// logged as damaged and replaced as above (by 0, or by the nearer int32 limit).
int32_t ReadWholeNumber(const std::string& text, const char* what);

// A number already read (a stored float), held to low..high and logged the same way.
float HoldNumberInRange(float value, float low, float high, const char* what);
