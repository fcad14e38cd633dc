#include "platform/crash/crash_signals.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <exception>
#include <ucontext.h>
#include <unistd.h>

#include "platform/crash/crash_files.h"

namespace {

constexpr int kHandledSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
constexpr uintptr_t kStackOverflowWindow = 64 * 1024;
constexpr size_t kAlternateStackSize = 128 * 1024;

alignas(16) char g_alternateStack[kAlternateStackSize];
std::atomic<TCrashFilterFunction> g_filter{nullptr};
std::atomic<bool> g_handling{false};
bool g_installed = false;

struct TMachineState {
  uintptr_t instruction = 0;
  uintptr_t stack = 0;
  bool write = false;
};

TMachineState ReadMachineState(void* context) {
  TMachineState state;
#if defined(__x86_64__)
  const ucontext_t* uc = static_cast<const ucontext_t*>(context);
  state.instruction = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
  state.stack = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RSP]);
  state.write = (uc->uc_mcontext.gregs[REG_ERR] & 2) != 0;  // page-fault error code: write access
#elif defined(__aarch64__)
  const ucontext_t* uc = static_cast<const ucontext_t*>(context);
  state.instruction = static_cast<uintptr_t>(uc->uc_mcontext.pc);
  state.stack = static_cast<uintptr_t>(uc->uc_mcontext.sp);
#else
  (void)context;
#endif
  return state;
}

uint32_t FloatingPointCode(int siCode) {
  switch (siCode) {
    case FPE_INTDIV: return kCrashIntDivideByZero;
    case FPE_INTOVF: return kCrashIntOverflow;
    case FPE_FLTDIV: return kCrashFltDivideByZero;
    case FPE_FLTOVF: return kCrashFltOverflow;
    case FPE_FLTUND: return kCrashFltUnderflow;
    case FPE_FLTRES: return kCrashFltInexactResult;
    default: return kCrashFltInvalidOperation;
  }
}

TCrashRecord RecordFromSignal(int signal, const siginfo_t* info, void* context) {
  TMachineState machine = ReadMachineState(context);
  TCrashRecord record;
  record.address = machine.instruction ? machine.instruction : reinterpret_cast<uintptr_t>(info->si_addr);
  uintptr_t faultAddress = reinterpret_cast<uintptr_t>(info->si_addr);
  switch (signal) {
    case SIGSEGV: {
      bool nearStack = machine.stack && faultAddress < machine.stack + 256 &&
                       faultAddress + kStackOverflowWindow > machine.stack;
      record.code = nearStack ? kCrashStackOverflow : kCrashAccessViolation;
      record.paramCount = 2;
      record.params[0] = machine.write ? 1 : 0;
      record.params[1] = faultAddress;
      break;
    }
    case SIGBUS:
      record.code = kCrashInPageError;
      record.paramCount = 2;
      record.params[0] = machine.write ? 1 : 0;
      record.params[1] = faultAddress;
      break;
    case SIGFPE: record.code = FloatingPointCode(info->si_code); break;
    case SIGILL: record.code = kCrashIllegalInstruction; break;
    case SIGTRAP:
      record.code = kCrashBreakpoint;
      record.canContinue = true;  // the trap instruction has already been stepped over
      break;
    default: record.code = kCrashAbort; break;
  }
  return record;
}

// Runs the filter once; a fault while it runs (a corrupt heap, say) ends the process.
void Dispatch(const TCrashRecord& record) {
  if (g_handling.exchange(true)) _exit(kCrashExitStatus);
  TCrashFilterFunction filter = g_filter.load();
  TCrashDisposition disposition = filter ? filter(record) : TCrashDisposition::ExecuteHandler;
  if (disposition == TCrashDisposition::ContinueExecution && record.canContinue) {
    g_handling.store(false);
    return;
  }
  _exit(kCrashExitStatus);
}

void OnSignal(int signal, siginfo_t* info, void* context) { Dispatch(RecordFromSignal(signal, info, context)); }

[[noreturn]] void OnTerminate() {
  TCrashRecord record;
  record.code = kCrashCppException;
  record.address = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
  Dispatch(record);
  _exit(kCrashExitStatus);
}

}  // namespace

void InstallCrashSignalHandlers(TCrashFilterFunction filter) {
  g_filter.store(filter);
  if (g_installed) return;
  g_installed = true;

  PreloadBacktrace();
  stack_t stack = {};
  stack.ss_sp = g_alternateStack;
  stack.ss_size = sizeof g_alternateStack;
  sigaltstack(&stack, nullptr);

  struct sigaction action = {};
  action.sa_sigaction = OnSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : kHandledSignals) sigaction(signal, &action, nullptr);
  std::set_terminate(OnTerminate);
}
