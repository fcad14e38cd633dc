#pragma once
// The process's last line of defence: every fault nothing else handles, on any
// thread, appends a report to "dump.log" (desktop, else the application-data folder)
// and writes a backtrace beside it. A fatal fault then ends the process at once with
// kCrashExitStatus: the crash flag is raised first, so nothing is saved from then on
// (the heap may be broken; the saves on disk are the last good ones), no teardown runs,
// and the player's message is shown by a new process (the program started again with
// kCrashMessageArgument), not by the broken one.

#include "platform/crash/crash_signals.h"

// Installs the filter on the process's fault signals and uncaught exceptions.
void InstallCrashHandler();

TCrashDisposition CrashFilter(const TCrashRecord& record);

// The dump step of a report: the backtrace file "<dumpBase>_call_stack<n>.dmp" for the
// first free n, then "Minidump created." on the standard output, or "CreateFile
// failed. Error: <errno>" there when the file cannot be made. Signal-safe.
void WriteMiniDump(const char* dumpBase);

// The argument that makes the program only show the player's crash message and exit.
constexpr char kCrashMessageArgument[] = "--show-crash-message";

// For the program's main: after a fatal fault the program itself is started again to
// show the message (programs that do not call this, such as tests, show none). The
// environment variable KV_NO_CRASH_MESSAGE, when set, turns the message off.
void EnableCrashMessageProcess();

// For the program's main, first thing: true when this run was started only to show the
// crash message, which it has then shown.
bool ShowCrashMessageIfAsked(int argc, char** argv);

// A fault that recurs endlessly writes no more than this many reports.
constexpr int kMaxCrashReports = 16;

// After a fatal fault the process ends at the latest this long after the handling
// starts, even when writing the report gets stuck.
constexpr unsigned kCrashHandlingSeconds = 5;
