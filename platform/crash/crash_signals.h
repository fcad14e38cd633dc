#pragma once
// Turns fatal signals and uncaught C++ exceptions into crash records and hands them
// to one filter. The handlers run on an alternate stack, so a stack overflow is
// reported too. A fault inside the filter ends the process at once.

#include "platform/crash/crash_record.h"

// What the filter answers: go on at the faulting point, or end the process.
enum class TCrashDisposition { ContinueExecution, ExecuteHandler };

using TCrashFilterFunction = TCrashDisposition (*)(const TCrashRecord& record);

// Installs the handlers (once; later calls only replace the filter).
void InstallCrashSignalHandlers(TCrashFilterFunction filter);

// The status the process exits with after a fatal crash has been handled.
constexpr int kCrashExitStatus = 3;
