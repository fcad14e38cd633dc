#include "ui/script/script_pool.h"

#include <lua.hpp>

#include "platform/runtime/log.h"
#include "ui/script/script_limits.h"

namespace {

// The error on top of the stack, popped; afterRun: it ended a run of script code.
std::string ErrorText(lua_State* state, bool afterRun) {
  const char* message = lua_tostring(state, -1);
  std::string text = message ? message : "(error object is not a string)";
  lua_pop(state, 1);
  if (afterRun && LastRunHitMemoryCap(state)) {
    text += " (the script went past its memory limit of " + std::to_string(kScriptMemoryCap / (1024 * 1024)) + " MB)";
    lua_gc(state, LUA_GCCOLLECT, 0);  // give back what the failed run left behind
  }
  return text;
}

}  // namespace

TScriptPool::TScriptPool(int stateCount, std::string name) : name_(std::move(name)) {
  if (stateCount < 1) stateCount = 1;
  while (static_cast<int>(states_.size()) < stateCount) {
    // Lua states without any standard library: a script sees the language and the
    // functions its host registers, nothing else.
    auto limits = std::make_unique<TScriptLimits>();
    lua_State* state = NewLimitedScriptState(limits.get());
    // A state that cannot be made is logged and left out: the pool keeps the ones it
    // has, and no call goes to a null state.
    if (!state) {
      LogError("script %s: cannot create a Lua state", name_.c_str());
      break;
    }
    states_.push_back(state);
    limits_.push_back(std::move(limits));
  }
  stateCount_ = static_cast<int>(states_.size());
  current_ = states_.empty() ? nullptr : states_.front();
}

TScriptPool::~TScriptPool() {
  for (lua_State* state : states_) lua_close(state);
}

void TScriptPool::Load(const std::string& text) {
  text_ = text;
  size_t length = text.find('\0');
  if (length == std::string::npos) length = text.size();
  for (lua_State* state : states_) {
    // A script that does not load or run is logged by name: otherwise its hooks would
    // quietly do nothing.
    if (luaL_loadbuffer(state, text.data(), length, text.c_str()) != 0) {
      LogError("script %s: %s", name_.c_str(), ErrorText(state, false).c_str());
    } else if (RunLimitedScript(state, 0, LUA_MULTRET) != 0) {
      LogError("script %s: %s", name_.c_str(), ErrorText(state, true).c_str());
    }
    lua_settop(state, 0);
  }
}

void TScriptPool::PushArg(const std::string& argument) { arguments_.push_back(argument); }

std::string TScriptPool::CallFunction(const std::string& name, bool wantResult) {
  if (depth_ >= stateCount_) {
    // No state is free for a call nested this deep; running it in a busy state
    // would corrupt the outer call's stack.
    LogError("script %s: call of %s nested %d deep, but the script has %d state(s)", name_.c_str(), name.c_str(),
             depth_ + 1, stateCount_);
    arguments_.clear();
    return std::string();
  }
  lua_State* state = states_[static_cast<size_t>(depth_)];
  current_ = state;
  int base = lua_gettop(state);
  lua_getfield(state, LUA_GLOBALSINDEX, name.c_str());
  int argumentCount = static_cast<int>(arguments_.size());
  // More queued arguments than Lua's 20 free stack slots overran the stack.
  lua_checkstack(state, argumentCount + 1);
  for (const std::string& argument : arguments_) lua_pushstring(state, argument.c_str());
  arguments_.clear();

  ++depth_;
  int status = RunLimitedScript(state, argumentCount, wantResult ? 1 : 0);
  --depth_;
  current_ = states_[static_cast<size_t>(depth_)];

  std::string result;
  if (status != 0) {
    LogError("script %s: hook %s: %s", name_.c_str(), name.c_str(), ErrorText(state, true).c_str());
  } else if (wantResult) {
    size_t length = 0;
    const char* text = lua_type(state, -1) == LUA_TSTRING || lua_type(state, -1) == LUA_TNUMBER
                           ? lua_tolstring(state, -1, &length)
                           : nullptr;
    if (text) result.assign(text, length);
  }
  // The stack goes back to where the call found it: results left on it would pile up
  // call after call until the stack overflowed.
  lua_settop(state, base);
  return result;
}

bool TScriptPool::NextState() {
  ++depth_;
  if (depth_ < stateCount_) {
    current_ = states_[static_cast<size_t>(depth_)];
    return true;
  }
  depth_ = 0;
  current_ = states_.empty() ? nullptr : states_.front();
  return false;
}

bool ScriptHasHook(const std::string& text, const std::string& hook) {
  return text.find("function " + hook) != std::string::npos;
}
