/*
 * Reads the steady clock in milliseconds, cut to 32 bits so that it wraps after about 49.7 days,
 * unless an override answers first.
 */
#include "platform/runtime/clock.h"

#include <chrono>

namespace {
std::function<uint32_t()> g_override;
}

uint32_t MonotonicMs() {
  if (g_override) return g_override();
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetClockOverride(std::function<uint32_t()> clock) { g_override = std::move(clock); }
