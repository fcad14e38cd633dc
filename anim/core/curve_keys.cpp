/*
 * Tests a key's numbers in the order given and stops at the first NaN or infinity, so one key logs
 * one line.
 */
#include "anim/core/curve_keys.h"

#include <cmath>

#include "platform/runtime/log.h"

bool KeepFiniteKey(const std::string& where, const char* element, std::initializer_list<TKeyNumber> numbers) {
  for (const TKeyNumber& number : numbers) {
    if (std::isfinite(number.value)) continue;
    LogError("%s: %s %s=%g is not a finite number; the key is left out", where.c_str(), element, number.name,
             static_cast<double>(number.value));
    return false;
  }
  return true;
}
