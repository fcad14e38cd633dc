#pragma once
// What the crash handler knows about one fault, in the terms of the exception records
// that "dump.log" reports: a code, the faulting address, up to four parameters and an
// optional nested record. Everything here is plain data so that it can be filled
// and formatted inside a signal handler without allocating.

#include <cstddef>
#include <cstdint>

constexpr uint32_t kCrashAccessViolation = 0xC0000005;
constexpr uint32_t kCrashInPageError = 0xC0000006;
constexpr uint32_t kCrashIntDivideByZero = 0xC0000094;
constexpr uint32_t kCrashStackOverflow = 0xC00000FD;
constexpr uint32_t kCrashFltDivideByZero = 0xC000008E;
constexpr uint32_t kCrashIllegalInstruction = 0xC000001D;
constexpr uint32_t kCrashNoncontinuable = 0xC0000025;
constexpr uint32_t kCrashIntOverflow = 0xC0000095;
constexpr uint32_t kCrashFltInvalidOperation = 0xC0000090;
constexpr uint32_t kCrashFltOverflow = 0xC0000091;
constexpr uint32_t kCrashFltUnderflow = 0xC0000093;
constexpr uint32_t kCrashFltInexactResult = 0xC000008F;
constexpr uint32_t kCrashBreakpoint = 0x80000003;
constexpr uint32_t kCrashCppException = 0xE06D7363;
constexpr uint32_t kCrashAbort = 0xC0000409;

struct TCrashRecord {
  static constexpr int kMaxParams = 4;

  uint32_t code = 0;
  uintptr_t address = 0;
  int paramCount = 0;
  uintptr_t params[kMaxParams] = {};

  bool hasNested = false;
  uintptr_t nestedAddress = 0;
  int nestedParamCount = 0;
  uintptr_t nestedParams[kMaxParams] = {};

  // False when returning to the faulting point would only fault again (every
  // signal but a trap); such faults are handled as fatal whatever their code.
  bool canContinue = false;

  // The fault happened on the thread that installed the handlers (the one that runs
  // the engine), not on a helper thread such as the audio thread.
  bool onMainThread = false;
};

// The name written to the log for a code ("default" for codes outside the table).
const char* CrashCodeName(uint32_t code);
// One of the seven codes whose report ends the program.
bool IsFatalCrashCode(uint32_t code);
// Fatal code, or a fault the program cannot continue from: the process ends. The
// report's lines still follow the code alone (IsFatalCrashCode).
bool IsFatalCrash(const TCrashRecord& record);

struct TCrashReportAddresses {
  uintptr_t startRoutine = 0;  // the game's menu preloading routine
  uintptr_t inputEntry = 0;    // the game's input entry
};

// Formats the report that is appended to "dump.log" into `out` (at most `capacity`
// bytes, always NUL-terminated) and returns its length. Allocates nothing.
size_t FormatCrashReport(const TCrashRecord& record, const TCrashReportAddresses& addresses,
                         const char* dumpBase, char* out, size_t capacity);
