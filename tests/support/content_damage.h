#pragma once
// Damaged copies of a content file for the loaders' robustness tests: a seeded set of
// byte flips, truncations, deleted attributes and extreme numbers, the same on every run.

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

struct TDamagedCopy {
  std::string what;  // how it was damaged, for the failure message
  std::string bytes;
};

// `count` copies of text for each kind of damage (so four times count in all).
std::vector<TDamagedCopy> DamagedCopies(const std::string& text, uint32_t seed, int count);

// The numbers that damaged attributes get.
const std::vector<std::string>& ExtremeNumbers();

}  // namespace testing_support
