/*
 * A lock-free atomic holds the flag, so a signal handler on one thread can raise it while the
 * other threads read it.
 */
#include "platform/crash/crash_flag.h"

#include <atomic>

namespace {

std::atomic<bool> g_crashed{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the flag is set inside a signal handler");

}  // namespace

void MarkProcessCrashed() { g_crashed.store(true, std::memory_order_seq_cst); }
bool ProcessCrashed() { return g_crashed.load(std::memory_order_seq_cst); }
void ForgetProcessCrashForTests() { g_crashed.store(false, std::memory_order_seq_cst); }
