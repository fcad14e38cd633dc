/*
 * Passes on the platform's monotonic millisecond clock.
 */
#include "engine/util/time_ms.h"

#include "platform/runtime/clock.h"

uint32_t GetTimeMs() { return MonotonicMs(); }
