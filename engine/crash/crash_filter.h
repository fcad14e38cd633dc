#pragma once
// The process's last line of defence: every fault nothing else handles, on any
// thread, appends a report to "dump.log" (desktop, else the application-data folder)
// and writes a backtrace beside it. A fatal fault on the main thread then shuts the
// engine down without saving, tells the game, shows the player a message and ends the
// process; a fatal fault on another thread ends the process after its report.

#include "platform/crash/crash_signals.h"

// Installs the filter on the process's fault signals and uncaught exceptions.
void InstallCrashFilter();

TCrashDisposition CrashFilter(const TCrashRecord& record);

// The engine's shutdown for the fatal path (ShutdownEngineAfterCrash): everything
// ShutdownEngine tears down, in its order, but nothing is saved (the heap may be
// corrupt; good saves stay as they are) and no lock the faulting code may hold is taken.
void SetCrashShutdown(void (*shutdown)());

// The player's message after a fatal crash; off in headless tests (it would block).
// It is also off when the environment variable KV_NO_CRASH_MESSAGE is set.
void SetCrashMessageEnabled(bool enabled);

// A fault that recurs endlessly writes no more than this many reports.
constexpr int kMaxCrashReports = 16;

// After a fatal fault the process ends at the latest this long after the teardown
// starts, or after the player's message opens.
constexpr unsigned kCrashTeardownSeconds = 5;
constexpr unsigned kCrashMessageSeconds = 600;
