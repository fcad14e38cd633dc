#pragma once
// A small set of independent Lua states that have all run one script text. The host
// calls named functions of the script ("hooks") with string arguments and gets one
// string back. State k serves the calls made while k calls of the same pool are
// already running, so a hook can call back into its host, and the host can call one
// further hook of the same script per extra state. Every run of script code has an
// instruction budget and a memory cap (script_limits.h); going past either is a logged
// script error like any other.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/strings/flag_text.h"

struct lua_State;
struct TScriptLimits;

class TScriptPool {
 public:
  explicit TScriptPool(int stateCount, std::string name = "script");
  ~TScriptPool();
  TScriptPool(const TScriptPool&) = delete;
  TScriptPool& operator=(const TScriptPool&) = delete;

  // Runs the text in every state; errors are logged and the next state is loaded all
  // the same (globals defined before a failing statement stay defined).
  void Load(const std::string& text);

  // Queues an argument for the next call.
  void PushArg(const std::string& argument);

  // Calls the global `name` with the queued arguments in the state of the current depth.
  // Every call is protected: an error is logged with the pool's name and answers "".
  // A string result stays itself, a number becomes its Lua text, anything else "".
  std::string CallFunction(const std::string& name, bool wantResult);

  // Registration cursor: moves the current state on; false (and back at the first
  // state) after the last one.
  bool NextState();

  lua_State* CurrentState() const { return current_; }
  int StateCount() const { return stateCount_; }
  int Depth() const { return depth_; }
  const std::string& Text() const { return text_; }
  const std::string& Name() const { return name_; }
  lua_State* State(int index) const { return states_[static_cast<size_t>(index)]; }

 private:
  lua_State* current_ = nullptr;
  std::deque<std::string> arguments_;
  std::vector<lua_State*> states_;
  std::vector<std::unique_ptr<TScriptLimits>> limits_;  // one per state, outlives it
  int stateCount_ = 0;
  int depth_ = 0;
  std::string text_;
  std::string name_;
};

// The calling convention every host follows: a hook is called only when the script
// text contains "function " followed at once by the hook's name (a plain substring
// test, comments and strings included).
bool ScriptHasHook(const std::string& text, const std::string& hook);

// Only the exact answer "true" counts as true.
inline bool IsTrueAnswer(const std::string& answer) { return FlagFromText(answer, false); }
