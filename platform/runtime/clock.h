#pragma once
// Monotonic wall clock in milliseconds (the original used clock(), which is CPU time
// on Linux). Tests install a fake clock.

#include <cstdint>
#include <functional>

uint32_t MonotonicMs();

// An empty function restores the real clock.
void SetClockOverride(std::function<uint32_t()> clock);
