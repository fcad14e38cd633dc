#pragma once
// Turns fatal signals and uncaught C++ exceptions into crash records and hands them
// to one filter, on whichever thread faulted. The handlers run on an alternate stack
// (the installing thread's, or the one PrepareThreadForCrashes gives a thread), so a
// stack overflow is reported too. A fault inside the filter ends the process at once;
// a fault on a second thread while one is being handled waits for that one.

#include "platform/crash/crash_record.h"

// What the filter answers: go on at the faulting point, or end the process.
enum class TCrashDisposition { ContinueExecution, ExecuteHandler };

using TCrashFilterFunction = TCrashDisposition (*)(const TCrashRecord& record);

// Installs the handlers (once; later calls only replace the filter). The calling
// thread becomes the main thread of the crash records.
void InstallCrashSignalHandlers(TCrashFilterFunction filter);

// Gives the calling thread an alternate signal stack when it has none, freed when the
// thread ends. Threads the program does not start itself call it on their first run.
void PrepareThreadForCrashes();

// Ends the process with kCrashExitStatus after `seconds`, whatever it is doing then,
// with kCrashWatchdogMessage on the standard error: the fatal path's guard against a
// lock that the faulting code left held. A later call replaces the time.
void ArmCrashWatchdog(unsigned seconds);
constexpr char kCrashWatchdogMessage[] = "crash handling did not finish in time; the process ends\n";

// The status the process exits with after a fatal crash has been handled: not 0, so a
// crash is never taken for a clean exit.
constexpr int kCrashExitStatus = 3;
