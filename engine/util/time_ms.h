#pragma once
#include <cstdint>

// Milliseconds of the monotonic wall clock; wraps at 2^32.
uint32_t GetTimeMs();
