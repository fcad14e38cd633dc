/*
 * Turns a fault into a log entry, a backtrace file and, when it is fatal, a message shown by a
 * fresh process. CrashFilter drives this: it marks a fatal crash and arms the watchdog, writes a
 * report while the count allows, and answers whether execution continues. InstallCrashHandler must
 * have run for faults to arrive here, and EnableCrashMessageProcess for the message to appear. The
 * text is built in fixed stack buffers, because a handler cannot rely on the heap.
 */
#include "engine/crash/crash_filter.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "engine/app/game_hooks.h"
#include "platform/crash/crash_files.h"
#include "platform/crash/crash_flag.h"
#include "platform/crash/crash_message.h"
#include "platform/crash/signal_safe_text.h"
#include "platform/fs/folders.h"

namespace {

constexpr char kCrashMessage[] =
    "Dont worry! You can restart game and start from the last action. Please send dump.log from desktop to "
    "developers.";
constexpr char kOwnProgram[] = "/proc/self/exe";

bool g_messageProcess = false;
std::atomic<int> g_reportsWritten{0};

void WriteReport(const TCrashRecord& record) {
  char folder[1024];
  int log = OpenCrashLog(folder, sizeof folder);
  if (log < 0) return;  // nowhere to write: the fatal steps still run

  // Larger than folder, so that the suffix fits: "/tmp" becomes "/tmp/dump_".
  char dumpBase[1100];
  TSignalSafeText(dumpBase, sizeof dumpBase).Add(folder).Add("/dump_");

  const TGameHooks& hooks = GameHooks();
  TCrashReportAddresses addresses;
  addresses.startRoutine = reinterpret_cast<uintptr_t>(hooks.preloadMenuResources);
  addresses.inputEntry = reinterpret_cast<uintptr_t>(hooks.handleInputEvent);

  char report[2048];
  size_t length = FormatCrashReport(record, addresses, dumpBase, report, sizeof report);
  WriteAll(log, report, length);
  // The report is written out before the backtrace starts, so trouble there does not cost the log
  // entry.
  close(log);
  WriteMiniDump(dumpBase);
}

void WriteToStandardOutput(const char* text, size_t length) { WriteAll(STDOUT_FILENO, text, length); }

}  // namespace

void WriteMiniDump(const char* dumpBase) {
  char dumpName[1200];
  int dump = CreateNumberedDumpFile(dumpBase, dumpName, sizeof dumpName);
  if (dump < 0) {
    char line[64];
    TSignalSafeText text(line, sizeof line);
    text.Add("CreateFile failed. Error: ").Decimal(errno).Add(" \n");
    WriteToStandardOutput(text.c_str(), text.length());
    return;
  }
  WriteBacktrace(dump);
  close(dump);
  static const char kCreated[] = "Minidump created.\n";
  WriteToStandardOutput(kCreated, sizeof kCreated - 1);
}

// Setting the variable is enough, even to an empty value. It is looked up here so that the filter
// only has to read a bool.
void EnableCrashMessageProcess() { g_messageProcess = !std::getenv("KV_NO_CRASH_MESSAGE"); }

bool ShowCrashMessageIfAsked(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], kCrashMessageArgument) != 0) return false;
  ShowCrashMessage("ERROR", kCrashMessage);
  return true;
}

void InstallCrashHandler() {
  // The folders are set before the handlers go in, so that a fault right after installation
  // already has a place to write.
  SetCrashFolders(DesktopFolder().c_str(), AppDataFolder().c_str());
  InstallCrashSignalHandlers(CrashFilter);
}

// Signal-safe from here on: it runs inside the fault's signal handler.
TCrashDisposition CrashFilter(const TCrashRecord& record) {
  const bool fatal = IsFatalCrash(record);
  if (fatal) {
    MarkProcessCrashed();
    ArmCrashWatchdog(kCrashHandlingSeconds);
  }
  // fetch_add returns the value before the increment: 0 to 15 write a report, and the 17th fault
  // sees 16 and skips it. Faults that are not fatal use up the same allowance.
  if (g_reportsWritten.fetch_add(1) < kMaxCrashReports) WriteReport(record);
  if (!fatal) return TCrashDisposition::ContinueExecution;
  if (g_messageProcess) StartCrashMessageProcess(kOwnProgram, kCrashMessageArgument);
  return TCrashDisposition::ExecuteHandler;
}
