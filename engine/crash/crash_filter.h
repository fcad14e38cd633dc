#pragma once
// The process's last line of defence: every fault nothing else handles appends a
// report to "dump.log" (desktop, else the application-data folder) and writes a
// backtrace beside it. Fatal faults then shut the engine down, tell the game, show
// the player a message and end the process.

#include "platform/crash/crash_signals.h"

// Installs the filter on the process's fault signals and uncaught exceptions.
void InstallCrashFilter();

TCrashDisposition CrashFilter(const TCrashRecord& record);

// The engine's shutdown for the fatal path: everything ShutdownEngine tears down, in
// its order, but nothing is saved (the heap may be corrupt; good saves stay as they are).
void SetCrashShutdown(void (*shutdown)());

// The player's message after a fatal crash; off in headless tests (it would block).
// It is also off when the environment variable KV_NO_CRASH_MESSAGE is set.
void SetCrashMessageEnabled(bool enabled);

// A fault that recurs endlessly writes no more than this many reports.
constexpr int kMaxCrashReports = 16;
