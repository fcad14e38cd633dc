#include "ui/script/script_limits.h"

#include <algorithm>
#include <cstdlib>
#include <lua.hpp>

#include "platform/runtime/stop_signals.h"

namespace {

// The host function running for a script now, innermost first.
THostWorkInScript* g_hostWork = nullptr;

// The outermost run of script code and everything started inside it: a hook that a
// host function calls spends the budget of the run that called the host function, so
// a loop over such calls cannot get a fresh budget per call.
struct TScriptRun {
  int depth = 0;  // runs going on, the outermost included
  long instructionsLeft = 0;
  int queuedItems = 0;  // work started or queued by host calls
  size_t queuedBytes = 0;
};
TScriptRun g_run;

std::string BudgetMessage() {
  return "the script ran past its budget of " + std::to_string(kScriptInstructionBudget) + " instructions";
}

// The count hook fires every kCountStep instructions.
constexpr int kCountStep = 1000;

void* LimitedAllocate(void* user, void* block, size_t oldSize, size_t newSize) {
  auto* limits = static_cast<TScriptLimits*>(user);
  if (newSize == 0) {
    std::free(block);
    limits->bytesInUse -= oldSize;
    return nullptr;
  }
  // Lua never expects a shrink to fail, so only growth is measured against the cap.
  const size_t wanted = limits->bytesInUse - oldSize + newSize;
  if (newSize > oldSize && limits->scriptRunning && wanted > kScriptMemoryCap) {
    limits->memoryRefused = true;
    return nullptr;
  }
  void* resized = std::realloc(block, newSize);
  if (resized) {
    limits->bytesInUse = wanted;
    if (newSize > oldSize && g_run.depth > 0)
      g_run.instructionsLeft -= static_cast<long>((newSize - oldSize) / kScriptBytesPerInstruction);
  }
  return resized;
}

constexpr const char* kStoppedMessage = "the script was stopped: the program is quitting";

void CountHook(lua_State* state, lua_Debug*) {
  TScriptLimits* limits = ScriptLimitsOf(state);
  if (!limits || !limits->scriptRunning) return;
  if (StopSignalReceived()) luaL_error(state, "%s", kStoppedMessage);
  g_run.instructionsLeft -= kCountStep;
  if (g_run.instructionsLeft <= 0) {
    static const std::string message = BudgetMessage();  // nothing to free when the error unwinds
    luaL_error(state, "%s", message.c_str());
  }
}

}  // namespace

lua_State* NewLimitedScriptState(TScriptLimits* limits) {
  lua_State* state = lua_newstate(LimitedAllocate, limits);
  if (state) lua_sethook(state, CountHook, LUA_MASKCOUNT, kCountStep);
  return state;
}

TScriptLimits* ScriptLimitsOf(lua_State* state) {
  void* user = nullptr;
  if (!state || lua_getallocf(state, &user) != LimitedAllocate) return nullptr;
  return static_cast<TScriptLimits*>(user);
}

int RunLimitedScript(lua_State* state, int arguments, int results) {
  TScriptLimits* limits = ScriptLimitsOf(state);
  if (!limits) return lua_pcall(state, arguments, results, 0);
  if (g_run.depth == 0) {
    g_run = TScriptRun{0, kScriptInstructionBudget, 0, 0};
  } else if (g_run.instructionsLeft <= 0) {
    // A hook called after the run has spent its budget would otherwise run at least
    // one count step per call.
    limits->memoryRefused = false;
    lua_pop(state, arguments + 1);
    static const std::string why = BudgetMessage();  // nothing to free if the push raises
    lua_pushlstring(state, why.data(), why.size());
    return LUA_ERRRUN;
  }
  const bool wasRunning = limits->scriptRunning;
  limits->memoryRefused = false;
  limits->scriptRunning = true;
  ++g_run.depth;
  const int status = lua_pcall(state, arguments, results, 0);
  --g_run.depth;
  limits->scriptRunning = wasRunning;
  return status;
}

void ChargeScriptWork(long instructions) {
  if (g_run.depth > 0) g_run.instructionsLeft -= std::min(instructions, kScriptInstructionBudget);
}

bool ChargeHostCall(lua_State* state, size_t argumentBytes, std::string* why) {
  TScriptLimits* limits = ScriptLimitsOf(state);
  if (!limits || !limits->scriptRunning) return true;
  if (StopSignalReceived()) {
    *why = kStoppedMessage;
    return false;
  }
  const long cost =
      kHostCallInstructions + static_cast<long>(std::min<size_t>(argumentBytes, kScriptInstructionBudget));
  g_run.instructionsLeft -= cost;
  if (g_run.instructionsLeft > 0) return true;
  *why = BudgetMessage() + " (host calls count the bytes they copy and the work they start)";
  return false;
}

bool ChargeQueuedWork(lua_State* state, const char* function, size_t bytes, std::string* why) {
  TScriptLimits* limits = ScriptLimitsOf(state);
  if (!limits || !limits->scriptRunning) return true;
  if (g_run.queuedItems < kScriptQueuedItemsPerRun && g_run.queuedBytes + bytes <= kScriptQueuedBytesPerRun) {
    ++g_run.queuedItems;
    g_run.queuedBytes += bytes;
    return true;
  }
  *why = std::string(function) + " refused: the script's host calls started " + std::to_string(g_run.queuedItems) +
         " items of " + std::to_string(g_run.queuedBytes) + " bytes in this run; the bound is " +
         std::to_string(kScriptQueuedItemsPerRun) + " items and " + std::to_string(kScriptQueuedBytesPerRun) + " bytes";
  return false;
}

bool LastRunHitMemoryCap(lua_State* state) {
  TScriptLimits* limits = ScriptLimitsOf(state);
  return limits && limits->memoryRefused;
}

THostWorkInScript::THostWorkInScript(lua_State* state) : limits_(ScriptLimitsOf(state)), outer_(g_hostWork) {
  g_hostWork = this;
  if (!limits_) return;
  wasRunning_ = limits_->scriptRunning;
  limits_->scriptRunning = false;
}

THostWorkInScript::~THostWorkInScript() {
  g_hostWork = outer_;
  if (limits_) limits_->scriptRunning = wasRunning_;
}

std::string THostWorkInScript::TakeRefusal() {
  if (!limits_) return {};
  std::string why;
  why.swap(limits_->hostRefusal);
  return why;
}

void RefuseScriptRequest(const std::string& why) {
  if (g_hostWork && g_hostWork->limits_ && g_hostWork->limits_->hostRefusal.empty())
    g_hostWork->limits_->hostRefusal = why;
}
