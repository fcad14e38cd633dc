#include <gtest/gtest.h>

#include <lua.hpp>

#include <csignal>
#include <memory>

#include "platform/runtime/stop_signals.h"
#include "tests/support/stop_watchdog.h"
#include "tests/support/test_support.h"
#include "ui/script/script_binding.h"
#include "ui/script/script_holder.h"
#include "ui/script/script_limits.h"

using testing_support::LogCapture;
using testing_support::TStopWatchdog;

namespace {

// A host with script functions of every signature in use.
class TTestHost {
 public:
  void Ping() { ++pings; }
  // A host call that a stop request (SIGTERM) reaches on its third call.
  void Stall() {
    if (++pings == 3) raise(SIGTERM);
  }
  void Record3(std::string a, std::string b, std::string c) { seen = {a, b, c}; }
  void Record2(const std::string& a, const std::string& b) { seen = {a, b}; }
  std::string Echo(std::string a) { return "echo:" + a; }
  std::string Join4(std::string a, std::string b, std::string c, std::string d) { return a + b + c + d; }
  // A stored value of a megabyte, read back.
  std::string Big() {
    ++bigReads;
    return std::string(size_t{1} << 20, 'b');
  }
  // Calls a hook of its own script from inside a running hook.
  std::string CallInner(std::string hook) {
    script->Pool()->PushArg("from-outer");
    return script->Pool()->CallFunction(hook, true);
  }

  // Leaves the running script at its memory cap with its budget spent.
  void Exhaust() {
    ScriptLimitsOf(script->Pool()->State(0))->bytesInUse += kScriptMemoryCap;
    ChargeScriptWork(kScriptInstructionBudget);
  }

  int pings = 0;
  int bigReads = 0;
  std::vector<std::string> seen;
  IScript* script = nullptr;
};

}  // namespace

void RegisterHostScriptFunctions(TScriptPool& pool, TTestHost* host) {
  RegisterScriptFunction(pool, "Ping", host, &TTestHost::Ping);
  RegisterScriptFunction(pool, "Stall", host, &TTestHost::Stall);
  RegisterScriptFunction(pool, "Record3", host, &TTestHost::Record3);
  RegisterScriptFunction(pool, "Record2", host, &TTestHost::Record2);
  RegisterScriptFunction(pool, "Echo", host, &TTestHost::Echo);
  RegisterScriptFunction(pool, "Join4", host, &TTestHost::Join4);
  RegisterScriptFunction(pool, "CallInner", host, &TTestHost::CallInner);
  RegisterScriptFunction(pool, "Big", host, &TTestHost::Big);
  RegisterScriptFunction(pool, "Exhaust", host, &TTestHost::Exhaust);
}

TEST(ScriptPool, ConvertsResultsToText) {
  TScriptPool pool(1);
  pool.Load(
      "function S() return 'true' end function B() return true end "
      "function N() return 5 end function Nothing() end function T() return {} end");
  struct Case {
    const char* hook;
    const char* expected;
  } cases[] = {{"S", "true"}, {"B", ""}, {"N", "5"}, {"Nothing", ""}, {"T", ""}};
  for (const Case& c : cases) EXPECT_EQ(pool.CallFunction(c.hook, true), c.expected) << c.hook;
  EXPECT_EQ(pool.Depth(), 0);
}

TEST(ScriptPool, HasNoStandardLibrary) {
  TScriptPool pool(1);
  pool.Load("function Probe() return tostring(print) end");
  LogCapture log;
  EXPECT_EQ(pool.CallFunction("Probe", true), "");
  EXPECT_EQ(log.errors().size(), 1u);
}

TEST(ScriptPool, QueuedArgumentsArriveInOrderAndLeftoversGoToTheNextCall) {
  TScriptPool pool(1);
  pool.Load(
      "function Cat(a, b, c) return tostring(a) .. '|' .. tostring(b) .. '|' .. tostring(c) end "
      "function tostring(v) if v == nil then return 'nil' end return v end");
  pool.PushArg("x");
  pool.PushArg("y");
  EXPECT_EQ(pool.CallFunction("Cat", true), "x|y|nil");
  pool.PushArg("left");
  pool.CallFunction("NoSuchFunction", false);  // logged; consumes the queue
  EXPECT_EQ(pool.CallFunction("Cat", true), "nil|nil|nil");
}

TEST(ScriptPool, ErrorsAreLoggedWithTheScriptNameAndAnswerEmpty) {
  LogCapture log;
  TScriptPool pool(2, "quest_kitchen");
  pool.Load("function Boom() local broken = nil return broken.lid end\n-- function Ghost() end\nthis is not lua");
  ASSERT_FALSE(log.errors().empty());
  EXPECT_NE(log.errors()[0].find("quest_kitchen"), std::string::npos);

  pool.Load("function Boom() local broken = nil return broken.lid end\n-- function Ghost() end");
  EXPECT_TRUE(ScriptHasHook(pool.Text(), "Ghost"));  // the text test sees the comment...
  EXPECT_EQ(pool.CallFunction("Ghost", true), "");   // ...but there is nothing to call
  EXPECT_EQ(pool.CallFunction("Boom", true), "");
  EXPECT_EQ(pool.Depth(), 0);
  EXPECT_TRUE(log.Contains("broken"));
  EXPECT_TRUE(log.Contains("quest_kitchen"));
}

// Runaway scripts, at load and in hooks: each ends as a logged error in its own call,
// and the state answers the next call as before.
TEST(ScriptPool, RunawayScriptsEndAsLoggedErrorsAndTheStateGoesOn) {
  struct Case {
    const char* text;
    const char* hook;  // null: the runaway is at load
    const char* logged;
  } cases[] = {
      {"while true do end", nullptr, "budget"},
      {"function Spin() while true do end end", "Spin", "budget"},
      {"local s = 'doubling' while true do s = s .. s end", nullptr, "memory limit"},
      {"function Grow() local s = 'doubling' while true do s = s .. s end end", "Grow", "memory limit"},
      {"function Hoard() hoard = 'doubling' while true do hoard = hoard .. hoard end end", "Hoard", "memory limit"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LogCapture log;
    TScriptPool pool(2, "runaway");
    pool.Load("function Ok() return 'ok' end\n" + std::string(c.text));
    if (c.hook) {
      EXPECT_EQ(pool.CallFunction(c.hook, true), "");
    }
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_TRUE(log.Contains("runaway"));
    EXPECT_EQ(pool.Depth(), 0);
    for (int state = 0; state < 2; ++state) EXPECT_LT(ScriptLimitsOf(pool.State(state))->bytesInUse, kScriptMemoryCap);
    EXPECT_EQ(pool.CallFunction("Ok", true), "ok");
  }
}

TEST(ScriptPool, EveryCallHasAFreshInstructionBudget) {
  TScriptPool pool(1);
  pool.Load("function Count() local n = 0 for i = 1, 1000000 do n = i end return n end");
  LogCapture log;
  // Together far more than one budget; each call alone well within it.
  for (int call = 0; call < 15; ++call) ASSERT_EQ(pool.CallFunction("Count", true), "1000000") << call;
  EXPECT_TRUE(log.errors().empty());
}

// What the states allocate counts against the budget: each step of this loop is one
// instruction but copies the whole string.
// Mends: the loop copied terabytes before the memory limit stopped it.
TEST(ScriptPool, CopyingInsideLuaSpendsTheBudget) {
  TStopWatchdog watchdog;
  LogCapture log;
  TScriptPool pool(1, "copier");
  pool.Load("local s = '' while true do s = s .. 'abcdefghij' end");
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_TRUE(log.Contains("past its budget"));
  EXPECT_FALSE(log.Contains("memory limit"));
}

TEST(ScriptPool, RegistrationCursorEndsAtTheFirstState) {
  TScriptPool pool(2);
  EXPECT_EQ(pool.CurrentState(), pool.State(0));
  EXPECT_TRUE(pool.NextState());
  EXPECT_EQ(pool.CurrentState(), pool.State(1));
  EXPECT_FALSE(pool.NextState());
  EXPECT_EQ(pool.CurrentState(), pool.State(0));
  EXPECT_EQ(pool.Depth(), 0);
}

TEST(ScriptHolder, NestedCallRunsInTheSecondStateWithItsOwnGlobals) {
  TTestHost host;
  std::string text =
      "function Outer() mark = 'outer' return CallInner('Inner') end "
      "function Inner(from) return tostring(mark) .. ',' .. from end "
      "function tostring(v) if v == nil then return 'nil' end return v end";
  TMScript<TTestHost> script(&host, &text, 2);
  host.script = &script;
  EXPECT_EQ(script.CallHook("Outer", {}), "nil,from-outer");
  EXPECT_EQ(script.Pool()->Depth(), 0);
}

// Mends: a call nested deeper than the script states ran out of states to run in.
TEST(ScriptHolder, CallNestedDeeperThanTheStatesIsRefused) {
  TTestHost host;
  std::string text = "function Outer() return CallInner('Outer') .. '!' end";
  TMScript<TTestHost> script(&host, &text, 1);
  host.script = &script;
  LogCapture log;
  EXPECT_EQ(script.CallHook("Outer", {}), "!");
  EXPECT_TRUE(log.Contains("nested"));
  EXPECT_EQ(script.Pool()->Depth(), 0);
}

// One run's budget covers the hooks its host calls, however deep: a loop over a host
// function that runs a spinning hook ends with the first spin.
// Mends: each nested hook started with a budget of its own while the outer call paid
// for one host call, so such a loop ran for hours.
TEST(ScriptHolder, HooksTheHostRunsSpendTheCallersBudget) {
  TTestHost host;
  std::string text =
      "function Outer() for i = 1, 1000000000 do CallInner('Burn') Ping() end end "
      "function Burn() while true do end end";
  TMScript<TTestHost> script(&host, &text, 2);
  host.script = &script;
  TStopWatchdog watchdog;
  LogCapture log;
  EXPECT_EQ(script.CallHook("Outer", {}), "");
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_TRUE(log.Contains("past its budget"));
  EXPECT_EQ(host.pings, 0);
  EXPECT_EQ(script.CallHook("Outer", {}), "");  // the next run has a budget of its own
  EXPECT_EQ(script.Pool()->Depth(), 0);
}

// A host function's result costs its bytes: reading a megabyte back in a loop ends
// after a few reads.
// Mends: only the arguments were charged, so the loop copied gigabytes.
TEST(ScriptHolder, HostResultsPayForTheBytesTheyCopy) {
  TTestHost host;
  std::string text = "function Read() while true do Big() end end";
  TMScript<TTestHost> script(&host, &text);
  TStopWatchdog watchdog;
  LogCapture log;
  EXPECT_EQ(script.CallHook("Read", {}), "");
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_TRUE(log.Contains("past its budget"));
  EXPECT_LE(host.bigReads, 10);
}

// The budget error of a script already at its memory cap: the message itself must
// still be made, or Lua's memory error unwinds over the host's frame.
TEST(ScriptHolder, AHostCallPastTheBudgetAtTheMemoryCapEndsWithTheBudgetError) {
  TTestHost host;
  std::string text = "function Spend() Exhaust() Ping() end";
  TMScript<TTestHost> script(&host, &text);
  host.script = &script;
  LogCapture log;
  EXPECT_EQ(script.CallHook("Spend", {}), "");
  ScriptLimitsOf(script.Pool()->State(0))->bytesInUse -= kScriptMemoryCap;
  EXPECT_TRUE(log.Contains("past its budget"));
  EXPECT_FALSE(log.Contains("memory"));
  EXPECT_EQ(host.pings, 0);
}

// A host function that hands back ever larger strings: the host's own result is never
// refused (no error can unwind through its frame), the script's next step is, at the
// memory limit or at the instruction budget that the copied bytes use up.
TEST(ScriptHolder, GrowingThroughAHostFunctionEndsAtALimit) {
  TTestHost host;
  std::string text = "function Grow() local s = 'x' while true do s = Echo(s) .. s end end";
  TMScript<TTestHost> script(&host, &text);
  LogCapture log;
  EXPECT_EQ(script.CallHook("Grow", {}), "");
  EXPECT_TRUE(log.Contains("memory limit") || log.Contains("past its budget"));
  EXPECT_EQ(script.Pool()->Depth(), 0);
}

// Host calls pay for the bytes they copy: a loop handing a host function megabytes ends
// at the instruction budget after a few calls, not after millions.
TEST(ScriptHolder, HostCallsPayForTheBytesTheyCopy) {
  TTestHost host;
  std::string text =
      "function Copy() local s = 'x' for n = 1, 20 do s = s .. s end while true do Record3(s, s, s) Ping() end end";
  TMScript<TTestHost> script(&host, &text);
  LogCapture log;
  EXPECT_EQ(script.CallHook("Copy", {}), "");
  EXPECT_TRUE(log.Contains("past its budget"));
  EXPECT_LE(host.pings, 4);
}

// A stop request ends a script that spends its time in host calls at its next one.
// Mends: a script looping over host calls was never charged and never ended.
TEST(ScriptHolder, AStopRequestEndsAScriptStuckInHostCalls) {
  InstallStopSignalHandlers();
  TTestHost host;
  std::string text = "function Stuck() while true do Stall() end end";
  TMScript<TTestHost> script(&host, &text);
  LogCapture log;
  EXPECT_EQ(script.CallHook("Stuck", {}), "");
  const int signal = StopSignalReceived();
  ClearStopSignal();
  EXPECT_EQ(signal, SIGTERM);
  EXPECT_TRUE(log.Contains("the program is quitting"));
  EXPECT_EQ(host.pings, 3);
}

TEST(ScriptHolder, MissingHookHeaderMeansNoCallAndEmptyArgumentsArriveAsNil) {
  TTestHost host;
  std::string text =
      "Hidden = function() Ping() return 'true' end function Args(a, b) return type(a) end "
      "function type(v) if v == nil then return 'nil' end return 'value' end";
  TMScript<TTestHost> script(&host, &text);
  EXPECT_EQ(script.CallHook("Hidden", {}), "false");
  EXPECT_EQ(host.pings, 0);
  EXPECT_EQ(script.CallHook("Args", {"", "b"}), "value");  // "b" moved up into the first parameter
  EXPECT_EQ(script.CallHook("Args", {""}), "nil");
}

TEST(ScriptHolder, SafePointersToTheHolderClearWhenItDies) {
  TTestHost host;
  std::string text = "function Ping() end";
  auto script = std::make_unique<TMScript<TTestHost>>(&host, &text);
  TSafePointer<IScript*> watcher(script.get());
  EXPECT_TRUE(watcher.IsSet());
  script.reset();
  EXPECT_TRUE(watcher.IsNull());
}
