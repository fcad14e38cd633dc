#pragma once
// Guards against runaway scripts. A run of script code (a hook, a chunk) has one
// instruction budget for everything it does and everything it calls, however deep: the
// hooks that its host calls start run on the same budget, and so do the bytes the Lua
// states allocate and the work its host calls do. A run that goes past its budget ends
// with a Lua error, and an allocation that would take a running script past its state's
// memory cap is refused (Lua's own "not enough memory" error). Both end only that call;
// the pool logs them and the state stays usable.
//
// The cap binds only while a script runs: the host's own work in the state (registering
// functions, pushing arguments, the result of a host function) is never refused, so an
// error can never escape a protected call.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/settings/user_file_bound.h"

struct lua_State;

constexpr long kScriptInstructionBudget = 10'000'000;          // per outermost run
constexpr size_t kScriptMemoryCap = size_t{32} * 1024 * 1024;  // per state

// What a Lua state allocates while a run is going costs one instruction for this many
// bytes: one step of a script can copy a whole string (s = s .. t), so counting steps
// alone let a loop copy terabytes on a few million instructions.
constexpr size_t kScriptBytesPerInstruction = 16;

struct TScriptLimits {
  size_t bytesInUse = 0;
  bool scriptRunning = false;
  bool memoryRefused = false;  // an allocation was refused since the run began
  std::string hostRefusal;     // what a host function refused, until its call ends
};

// A bare state (no standard library) whose allocator and count hook use `limits`; the
// limits must outlive the state.
lua_State* NewLimitedScriptState(TScriptLimits* limits);

// The limits of a state made by NewLimitedScriptState, else null.
TScriptLimits* ScriptLimitsOf(lua_State* state);

// lua_pcall with the memory cap in force. The outermost run starts a fresh instruction
// budget; a run started inside it (a hook its host calls) spends the same budget, and
// once that is spent it does not start at all: it fails with the budget error.
int RunLimitedScript(lua_State* state, int arguments, int results);
// True when the state's last run ended because an allocation was refused.
bool LastRunHitMemoryCap(lua_State* state);

// Host work done for a script costs instructions as well: each host call a fixed
// amount and one more for every byte of the string arguments it copies and of the
// string it hands back. A call that cannot pay runs past the budget without the host
// function being called.
constexpr long kHostCallInstructions = 100;

// What a host function that opens a view, a window, a dialog, a report or a film costs
// on top: each draws or loads a screen's worth (a view switch alone takes milliseconds),
// so a run can open about ten, not a loop's worth.
constexpr long kScriptOpenerInstructions = 1'000'000;

// Charges host work done for the running script (nothing outside a run). It never
// raises: a run that can no longer pay ends at its next count step or host call.
void ChargeScriptWork(long instructions);

// Charges a host call with `argumentBytes` to the running script; false with the error
// in `why` when the call would go past the budget, or when the program has been asked
// to stop (a script then ends at its next host call as it does at its next count step).
bool ChargeHostCall(lua_State* state, size_t argumentBytes, std::string* why);

// What a script's host calls start or queue (dialogs, news, films, windows, tasks,
// effects, delayed actions, entities) is bounded per run (nested runs included): at most this
// many items and this many bytes of their strings, each string counted to at most
// kScriptQueuedStringBytes (the hosts keep no more of one). The call that would go past
// a bound is refused before the host starts its work: that one call answers "" and the
// refusal is logged (LogScriptRefusal); the script goes on, and the budget still ends a
// loop of refused calls.
constexpr int kScriptQueuedItemsPerRun = 32;
constexpr size_t kScriptQueuedBytesPerRun = size_t{1} * 1024 * 1024;
constexpr size_t kScriptQueuedStringBytes = size_t{64} * 1024;

// Charges one item of `bytes` to the running script; false, with the refusal in `why`,
// past a bound. Outside a script's run it always passes.
bool ChargeQueuedWork(lua_State* state, const char* function, size_t bytes, std::string* why);

// The most of a script's text that a message or news dialog shows, and so the most the
// host keeps of it: a headline or picture name, and a message's text.
constexpr size_t kScriptMessageNameBytes = 256;
constexpr size_t kScriptMessageTextBytes = 4096;

// What the host queues for later on a script's behalf (dialogs asked for "open" or
// "close", delayed chunks) is held per queue to this many bytes, counting each queued
// item's strings and kScriptQueuedItemBytes for the item itself.
constexpr size_t kScriptQueueCap = size_t{4} * 1024 * 1024;
constexpr size_t kScriptQueuedItemBytes = 64;
// A queue also keeps at most this many items, so that running it at once (a screen's
// openers) starts a bounded amount of work, whatever was saved in it.
constexpr size_t kScriptQueueItemCap = 64;

// Host functions that keep script data (values stored for an entity) hold it to a cap
// of their own: what they refuse is refused as the queued-work bounds are, that call
// alone, logged once the host function has returned.
constexpr size_t kScriptStoredValueCap = size_t{1} * 1024 * 1024;  // per entity or view

// A script may add entities to a view while the view's entities, each counted as its id
// and this many bytes, stay within kScriptStoredValueCap (about a thousand entities).
constexpr size_t kScriptEntityBytes = 1024;

// The bytes of names and values a store keeps once `key` holds `value` instead of `old`
// (an empty `old`: the key was not there).
inline size_t StoredBytesAfterSet(size_t stored, const std::string& key, const std::string& old,
                                  const std::string& value) {
  return stored - (old.empty() ? 0 : key.size() + old.size()) + key.size() + value.size();
}

// What a value record takes in a saved room besides its name and value: two counts and
// two NULs.
constexpr size_t kSavedValueRecordBytes = 6;

// What setting `key` to `value` instead of `old` (an empty `old`: the key was not there)
// adds to the saved room that keeps it; below zero when it shrinks.
inline int64_t SavedBytesOfSet(const std::string& key, const std::string& old, const std::string& value) {
  const int64_t grown = static_cast<int64_t>(value.size()) - static_cast<int64_t>(old.size());
  return old.empty() ? grown + static_cast<int64_t>(key.size() + kSavedValueRecordBytes) : grown;
}

// Called by a host function (inside THostWorkInScript) that refuses to store what the
// script asked for: that call answers "" and the message is logged.
void RefuseScriptRequest(const std::string& why);

// Logs a refused call, the first of each outermost run only: a loop of refused calls
// would otherwise fill the log until the budget ends it.
void LogScriptRefusal(const std::string& why);

// While it lives, the host works in the state on a script's behalf (a host function
// called from Lua): the memory cap is lifted, since an error raised there would unwind
// through host frames.
class THostWorkInScript {
 public:
  explicit THostWorkInScript(lua_State* state);
  ~THostWorkInScript();
  THostWorkInScript(const THostWorkInScript&) = delete;
  THostWorkInScript& operator=(const THostWorkInScript&) = delete;

  // The refusal of the host function run in this scope, taken (empty when none).
  std::string TakeRefusal();

 private:
  friend void RefuseScriptRequest(const std::string& why);
  TScriptLimits* limits_;
  bool wasRunning_ = false;
  THostWorkInScript* outer_ = nullptr;
};
