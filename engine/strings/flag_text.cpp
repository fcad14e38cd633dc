/*
 * Turns the exact lower-case words true and false into flags and back, without trimming or case
 * folding.
 */
#include "engine/strings/flag_text.h"

bool FlagFromText(std::string_view text, bool fallback) {
  if (text == "true") return true;
  if (text == "false") return false;
  return fallback;
}

bool IsFlagText(std::string_view text) { return text == "true" || text == "false"; }

const char* FlagText(bool flag) { return flag ? "true" : "false"; }
