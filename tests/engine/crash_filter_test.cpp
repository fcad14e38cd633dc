/*
 * Lets real faults happen in forked child processes with the crash handler installed, then reads
 * the log and dump files they leave. The parent judges the child by its wait status and by the
 * files in two temporary folders, one standing for the desktop and one for the data folder. A
 * fatal fault must end in an orderly exit with one report, while a trap is reported and execution
 * goes on. The last two tests call the dump functions directly, without a child.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/crash/crash_filter.h"
#include "platform/crash/crash_files.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::TempDir;

namespace {

// The search goes on one character after each hit, so overlapping matches would count too.
int CountOccurrences(const std::string& text, const std::string& needle) {
  int count = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
  return count;
}

std::vector<std::string> DumpFiles(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".dmp") names.push_back(entry.path().filename().string());
  // A directory is listed in no particular order, so the names are sorted before they are compared
  // with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

// The sanitizers are switched off here, since they would report the write themselves and the crash
// handler would not see the plain fault. The volatile address keeps the compiler from recognising
// a null pointer and changing the write.
__attribute__((no_sanitize("address", "undefined"))) void WriteThroughNull() {
  volatile uintptr_t address = 0;
  *reinterpret_cast<volatile int*>(address) = 1;
}

// Storing the quotient in a volatile global keeps the division from being dropped as unused.
volatile int g_quotient;

__attribute__((no_sanitize("undefined"))) void DivideByZero() {
  volatile int zero = 0;
  g_quotient = 10 / zero;
}

void ThrowUncaught() { throw std::runtime_error("nobody catches this"); }

// The test framework catches exceptions around a test body; in the child nothing may.
void RunUncaught(void (*fault)()) noexcept { fault(); }

// Runs `fault` in a child process with the crash filter installed; returns its wait status.
int CrashInChild(const fs::path& desktop, const fs::path& appData, void (*fault)()) {
  // Forking confines the fault, the handler and the changed environment to the child. The folders
  // are set before the handler is installed, and _exit ends a child whose fault returned without
  // running the test program's exit code a second time.
  pid_t child = fork();
  if (child == 0) {
    setenv("KV_DESKTOP_DIR", desktop.c_str(), 1);
    setenv("KV_DATA_DIR", appData.c_str(), 1);
    InstallCrashHandler();
    RunUncaught(fault);
    _exit(0);
  }
  int status = 0;
  // Waiting also makes sure the child has finished its files before the caller reads them.
  waitpid(child, &status, 0);
  return status;
}

}  // namespace

TEST(CrashFilter, RealFaultsLeaveOneReportAndOneBacktraceAndExitCleanly) {
  struct Case {
    const char* name;
    void (*fault)();
    const char* type;
    const char* firstAddressLine;  // the seven fatal codes have lines of their own
  } cases[] = {
      {"null write", [] { WriteThroughNull(); }, "EXCEPTION_ACCESS_VIOLATION", "OstrelStart(): "},
      {"division by zero", DivideByZero, "EXCEPTION_INT_DIVIDE_BY_ZERO", "OstrelStart(): "},
      {"uncaught exception", ThrowUncaught, "default", "pfShutDown(): "},
      {"abort", [] { abort(); }, "default", "pfShutDown(): "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir desktop, appData;
    int status = CrashInChild(desktop.path(), appData.path(), c.fault);
    // A fatal fault must end in a normal exit with the handler's own status; a child still killed
    // by the signal fails here.
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), kCrashExitStatus);

    std::string log = ReadFile(desktop.path() / "dump.log");
    EXPECT_EQ(CountOccurrences(log, " Type: "), 1) << log;
    EXPECT_NE(log.find(std::string(" Type: ") + c.type + " \n"), std::string::npos) << log;
    EXPECT_NE(log.find(c.firstAddressLine), std::string::npos) << log;
    // The two address lines exclude each other, so their counts must add up to one: the null write
    // has "OstrelStart(): " and abort has "pfShutDown(): ".
    EXPECT_EQ(CountOccurrences(log, "OstrelStart(): ") + CountOccurrences(log, "pfShutDown(): "), 1) << log;
    EXPECT_EQ(DumpFiles(desktop.path()), std::vector<std::string>{"dump__call_stack0.dmp"});
    EXPECT_FALSE(ReadFile(desktop.path() / "dump__call_stack0.dmp").empty());
  }
}

TEST(CrashFilter, BreakpointIsReportedAndExecutionContinues) {
  TempDir desktop, appData;
  int status = CrashInChild(desktop.path(), appData.path(), [] {
    raise(SIGTRAP);
    raise(SIGTRAP);
    _exit(42);
  });
  ASSERT_TRUE(WIFEXITED(status));
  // Only a child that got past both traps reaches the exit with 42. Each trap leaves its own
  // report, and the dumps are numbered 0 and 1.
  EXPECT_EQ(WEXITSTATUS(status), 42);
  std::string log = ReadFile(desktop.path() / "dump.log");
  EXPECT_EQ(CountOccurrences(log, " Type: default \n"), 2) << log;
  EXPECT_EQ(CountOccurrences(log, "pfShutDown(): "), 2) << log;
  EXPECT_EQ(DumpFiles(desktop.path()), (std::vector<std::string>{"dump__call_stack0.dmp", "dump__call_stack1.dmp"}));
}

TEST(CrashFilter, RecurringFaultWritesABoundedNumberOfReports) {
  TempDir desktop, appData;
  int status = CrashInChild(desktop.path(), appData.path(), [] {
    // Three times as many traps as reports allowed: the surplus must add neither a log entry nor a
    // dump file, yet the child still runs to its end.
    for (int i = 0; i < kMaxCrashReports * 3; ++i) raise(SIGTRAP);
    _exit(0);
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(CountOccurrences(ReadFile(desktop.path() / "dump.log"), " Type: "), kMaxCrashReports);
  EXPECT_EQ(DumpFiles(desktop.path()).size(), static_cast<size_t>(kMaxCrashReports));
}

TEST(CrashFilter, UnwritableDesktopSendsLogAndBacktraceToTheDataFolder) {
  TempDir appData, scratch;
  // A plain file where the desktop folder should be: nothing can be created below it
  // (a read-only folder would not stop a test running as root).
  fs::path desktop = scratch.Write("not-a-folder", "x");
  int status = CrashInChild(desktop, appData.path(), [] { WriteThroughNull(); });
  ASSERT_TRUE(WIFEXITED(status));
  std::string log = ReadFile(appData.path() / "dump.log");
  // The log must name the dump under the data folder, so the fallback applies to the path it
  // reports as well as to the files.
  EXPECT_NE(log.find((appData.path() / "dump_").string()), std::string::npos) << log;
  EXPECT_EQ(DumpFiles(appData.path()), std::vector<std::string>{"dump__call_stack0.dmp"});
}

// The dump step reports on the standard output, also when its file cannot be made.
TEST(CrashFilter, DumpStepTellsTheStandardOutputWhetherItWroteTheDump) {
  TempDir folder;
  const fs::path captured = folder.path() / "stdout.txt";
  const std::string goodBase = (folder.path() / "dump_").string();
  const std::string missingBase = (folder.path() / "missing" / "dump_").string();
  // Text still waiting in the buffer would otherwise end up in the captured file and break the
  // exact comparison.
  std::fflush(stdout);
  const int saved = dup(STDOUT_FILENO);
  FILE* file = std::fopen(captured.c_str(), "w");
  ASSERT_NE(file, nullptr);
  dup2(fileno(file), STDOUT_FILENO);
  WriteMiniDump(missingBase.c_str());
  WriteMiniDump(goodBase.c_str());
  // The standard output is put back with no flush in between, so WriteMiniDump must have pushed
  // its text out before it returned.
  dup2(saved, STDOUT_FILENO);
  close(saved);
  std::fclose(file);
  EXPECT_EQ(ReadFile(captured), "CreateFile failed. Error: 2 \nMinidump created.\n");
  EXPECT_EQ(DumpFiles(folder.path()), std::vector<std::string>{"dump__call_stack0.dmp"});
}

TEST(CrashFiles, DumpNumberingTakesTheFirstFreeNumber) {
  TempDir folder;
  folder.Write("dump__call_stack0.dmp", "old");
  folder.Write("dump__call_stack2.dmp", "old");
  std::string base = (folder.path() / "dump_").string();
  char name[1024];
  // The call creates the file and hands over an open descriptor, which the caller closes. With 0
  // and 2 taken the first call gets 1; that file now exists, so the second call skips to 3.
  int first = CreateNumberedDumpFile(base.c_str(), name, sizeof name);
  ASSERT_GE(first, 0);
  close(first);
  EXPECT_EQ(fs::path(name).filename(), "dump__call_stack1.dmp");
  int second = CreateNumberedDumpFile(base.c_str(), name, sizeof name);
  ASSERT_GE(second, 0);
  close(second);
  EXPECT_EQ(fs::path(name).filename(), "dump__call_stack3.dmp");
}
