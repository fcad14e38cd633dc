#include "ui/script/script_limits.h"

#include <algorithm>
#include <cstdlib>
#include <lua.hpp>

#include "platform/runtime/stop_signals.h"

namespace {

// The host function running for a script now, innermost first.
THostWorkInScript* g_hostWork = nullptr;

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
  if (resized) limits->bytesInUse = wanted;
  return resized;
}

constexpr const char* kStoppedMessage = "the script was stopped: the program is quitting";

void CountHook(lua_State* state, lua_Debug*) {
  TScriptLimits* limits = ScriptLimitsOf(state);
  if (!limits || !limits->scriptRunning) return;
  if (StopSignalReceived()) luaL_error(state, "%s", kStoppedMessage);
  limits->instructionsLeft -= kCountStep;
  if (limits->instructionsLeft <= 0) {
    luaL_error(state, "the script ran past its budget of %d instructions", static_cast<int>(kScriptInstructionBudget));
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
  limits->instructionsLeft = kScriptInstructionBudget;
  limits->memoryRefused = false;
  limits->queuedItems = 0;
  limits->queuedBytes = 0;
  limits->scriptRunning = true;
  const int status = lua_pcall(state, arguments, results, 0);
  limits->scriptRunning = false;
  return status;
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
  limits->instructionsLeft -= cost;
  if (limits->instructionsLeft > 0) return true;
  *why = "the script ran past its budget of " + std::to_string(kScriptInstructionBudget) +
         " instructions (host calls count one per byte they copy)";
  return false;
}

bool ChargeQueuedWork(lua_State* state, const char* function, size_t bytes, std::string* why) {
  TScriptLimits* limits = ScriptLimitsOf(state);
  if (!limits || !limits->scriptRunning) return true;
  if (limits->queuedItems < kScriptQueuedItemsPerRun && limits->queuedBytes + bytes <= kScriptQueuedBytesPerRun) {
    ++limits->queuedItems;
    limits->queuedBytes += bytes;
    return true;
  }
  *why = std::string(function) + " refused: the script's host calls started " + std::to_string(limits->queuedItems) +
         " items of " + std::to_string(limits->queuedBytes) + " bytes in this run; the bound is " +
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
