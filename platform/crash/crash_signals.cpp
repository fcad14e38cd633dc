#include "platform/crash/crash_signals.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <exception>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include "platform/crash/crash_files.h"
#include "platform/crash/crash_flag.h"

namespace {

constexpr int kHandledSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT};
constexpr uintptr_t kStackOverflowWindow = 64 * 1024;
constexpr size_t kAlternateStackSize = 256 * 1024;
constexpr size_t kThreadAlternateStackSize = 64 * 1024;

alignas(16) char g_alternateStack[kAlternateStackSize];
std::atomic<TCrashFilterFunction> g_filter{nullptr};
std::atomic<pid_t> g_mainThread{0};
std::atomic<pid_t> g_handlingThread{0};  // 0 while no fault is being handled
bool g_installed = false;

struct TThreadAlternateStack {
  void* memory = nullptr;
  ~TThreadAlternateStack() {
    if (!memory) return;
    stack_t off = {};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    munmap(memory, kThreadAlternateStackSize);
  }
};
thread_local TThreadAlternateStack t_alternateStack;
thread_local bool t_preparedForCrashes = false;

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

// Waits until no other thread is handling a fault, then claims the handling. A fault
// on the thread that is handling one (inside the filter: a corrupt heap, say) ends the
// process at once: waiting would hang it, and re-entering would clobber the report
// being written.
void ClaimHandling(pid_t self) {
  for (;;) {
    pid_t holder = 0;
    if (g_handlingThread.compare_exchange_strong(holder, self)) return;
    if (holder == self) _exit(kCrashExitStatus);
    timespec pause = {0, 10 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
}

void Dispatch(TCrashRecord record) {
  // Before anything else, even before waiting for another thread's handling: from here
  // on no save may run on any thread, since a save from the broken state would corrupt
  // the player's files.
  if (!record.canContinue) MarkProcessCrashed();
  const pid_t self = gettid();
  ClaimHandling(self);
  record.onMainThread = self == g_mainThread.load();
  TCrashFilterFunction filter = g_filter.load();
  TCrashDisposition disposition = filter ? filter(record) : TCrashDisposition::ExecuteHandler;
  if (disposition == TCrashDisposition::ContinueExecution && record.canContinue) {
    g_handlingThread.store(0);
    return;
  }
  _exit(kCrashExitStatus);
}

void OnWatchdog(int) {
  WriteAll(STDERR_FILENO, kCrashWatchdogMessage, sizeof kCrashWatchdogMessage - 1);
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
  g_mainThread.store(gettid());
  if (g_installed) return;
  g_installed = true;

  PreloadBacktrace();
  stack_t stack = {};
  stack.ss_sp = g_alternateStack;
  stack.ss_size = sizeof g_alternateStack;
  sigaltstack(&stack, nullptr);

  struct sigaction action = {};
  action.sa_sigaction = OnSignal;
  // SA_NODEFER: a fault inside the filter comes back to the handler (which ends the
  // process) instead of killing it with no status of ours.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (int signal : kHandledSignals) sigaction(signal, &action, nullptr);
  std::set_terminate(OnTerminate);
}

void PrepareThreadForCrashes() {
  if (t_preparedForCrashes) return;
  t_preparedForCrashes = true;
  stack_t current = {};
  // A stack set up by someone else (a sanitizer's, say) stays.
  if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
  void* memory =
      mmap(nullptr, kThreadAlternateStackSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) return;
  stack_t stack = {};
  stack.ss_sp = memory;
  stack.ss_size = kThreadAlternateStackSize;
  if (sigaltstack(&stack, nullptr) != 0) {
    munmap(memory, kThreadAlternateStackSize);
    return;
  }
  t_alternateStack.memory = memory;
}

void ArmCrashWatchdog(unsigned seconds) {
  struct sigaction action = {};
  action.sa_handler = OnWatchdog;
  sigemptyset(&action.sa_mask);
  sigaction(SIGALRM, &action, nullptr);
  sigset_t alarmOnly;
  sigemptyset(&alarmOnly);
  sigaddset(&alarmOnly, SIGALRM);
  pthread_sigmask(SIG_UNBLOCK, &alarmOnly, nullptr);
  alarm(seconds);
}
