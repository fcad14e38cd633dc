#pragma once
// The keys of curves read from files (animation functions, particle colours, sizes and
// angles) must hold finite numbers. A time that is not a number breaks the sorted order
// the curve searches rely on (a colour search once stepped past the end of its list),
// and an infinite time, or a value or weight that is not finite, carries the non-number
// into every value the curve gives (an infinite value or weight also spoils the
// tangents of the neighbouring keys). Such a key is left out and logged as
// "<where>: <element> <name>=<value> is not a finite number; the key is left out".

#include <initializer_list>
#include <string>

struct TKeyNumber {
  const char* name;
  float value;
};

// True when every number is finite; otherwise logs the first that is not.
bool KeepFiniteKey(const std::string& where, const char* element, std::initializer_list<TKeyNumber> numbers);
