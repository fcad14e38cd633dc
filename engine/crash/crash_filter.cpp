#include "engine/crash/crash_filter.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

#include "engine/app/game_hooks.h"
#include "engine/app/input_event.h"
#include "engine/app/window_layer.h"
#include "platform/crash/crash_files.h"
#include "platform/crash/crash_message.h"
#include "platform/crash/signal_safe_text.h"
#include "platform/fs/folders.h"

namespace {

constexpr char kCrashMessage[] =
    "Dont worry! You can restart game and start from the last action. Please send dump.log from desktop to "
    "developers.";

void (*g_shutdown)() = nullptr;
bool g_messageEnabled = true;
std::atomic<int> g_reportsWritten{0};

void WriteReport(const TCrashRecord& record) {
  char folder[1024];
  int log = OpenCrashLog(folder, sizeof folder);
  if (log < 0) return;  // nowhere to write: the fatal steps still run

  char dumpBase[1100];
  TSignalSafeText(dumpBase, sizeof dumpBase).Add(folder).Add("/dump_");

  const TGameHooks& hooks = GameHooks();
  TCrashReportAddresses addresses;
  addresses.startRoutine = reinterpret_cast<uintptr_t>(hooks.preloadMenuResources);
  addresses.inputEntry = reinterpret_cast<uintptr_t>(hooks.handleInputEvent);

  char report[2048];
  size_t length = FormatCrashReport(record, addresses, dumpBase, report, sizeof report);
  WriteAll(log, report, length);
  close(log);

  char dumpName[1200];
  int dump = CreateNumberedDumpFile(dumpBase, dumpName, sizeof dumpName);
  if (dump >= 0) {
    WriteBacktrace(dump);
    close(dump);
  }
}

}  // namespace

void SetCrashShutdown(void (*shutdown)()) { g_shutdown = shutdown; }
void SetCrashMessageEnabled(bool enabled) { g_messageEnabled = enabled; }

void InstallCrashFilter() {
  SetCrashFolders(DesktopFolder().c_str(), AppDataFolder().c_str());
  InstallCrashSignalHandlers(CrashFilter);
}

TCrashDisposition CrashFilter(const TCrashRecord& record) {
  bool fatal = IsFatalCrash(record);
  if (g_reportsWritten.fetch_add(1) < kMaxCrashReports) WriteReport(record);
  if (!fatal) return TCrashDisposition::ContinueExecution;

  // The teardown and the message need the main thread: the drawing context is current
  // there only, and a helper thread (the audio thread, say) may hold a lock that the
  // teardown takes. A fault elsewhere ends the process after its report.
  if (!record.onMainThread) return TCrashDisposition::ExecuteHandler;

  // The fault may have left a lock held that the teardown or the message needs
  // (inside the allocator or the graphics driver): the process ends in any case.
  ArmCrashWatchdog(kCrashTeardownSeconds);
  if (WindowLayerRunning() && g_shutdown) {
    g_shutdown();
    TInputEvent shutdownNotice;
    shutdownNotice.type = TInputEvent::Shutdown;
    shutdownNotice.x = shutdownNotice.y = 0;
    CallHandleInputEvent(&shutdownNotice);
  }
  if (g_messageEnabled && !std::getenv("KV_NO_CRASH_MESSAGE")) {
    ArmCrashWatchdog(kCrashMessageSeconds);
    ShowCrashMessage("ERROR", kCrashMessage);
  }
  return TCrashDisposition::ExecuteHandler;
}
