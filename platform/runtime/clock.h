#pragma once
// Monotonic wall clock in milliseconds. Not clock(): on Linux that counts CPU time,
// which stops while the program waits. Tests install a fake clock.

#include <cstdint>
#include <functional>

uint32_t MonotonicMs();

// An empty function restores the real clock.
void SetClockOverride(std::function<uint32_t()> clock);
