#pragma once
// Host methods as Lua globals. Each script function is a C closure whose one upvalue
// is a userdata block naming the host object and the method; the closure converts
// the Lua arguments to strings, calls the method and returns its string result.
//
// Methods take 0 to 4 strings (by value or const reference) and return a string or
// nothing. Leading Lua arguments are taken while they are strings; from the first
// that is not (a number included) every parameter is "". Extra arguments are ignored.

#include <algorithm>
#include <array>
#include <cstring>
#include <lua.hpp>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "ui/script/script_limits.h"
#include "ui/script/script_pool.h"

namespace script_binding_detail {

// The userdata block: sized by the compiler for the object pointer and the member
// pointer, whatever the platform's pointer width.
template <class T, class Method>
struct TBoundMethod {
  T* object;
  Method method;
  const char* queuedName;  // the function's name when its calls queue work, else null
};

template <class T>
struct TMethodTraits;

template <class T, class R, class... Args>
struct TMethodTraits<R (T::*)(Args...)> {
  using Result = R;
  static constexpr size_t kParameters = sizeof...(Args);
};

template <size_t N>
std::array<std::string, N> ReadStringArguments(lua_State* state) {
  std::array<std::string, N> values;
  for (size_t k = 0; k < N; ++k) {
    int index = static_cast<int>(k) + 1;
    if (lua_type(state, index) != LUA_TSTRING) break;
    size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    values[k].assign(text, length);
  }
  return values;
}

// The bytes of the string arguments a call with N parameters copies.
inline size_t StringArgumentBytes(lua_State* state, size_t count) {
  size_t bytes = 0;
  for (size_t k = 0; k < count; ++k) {
    int index = static_cast<int>(k) + 1;
    if (lua_type(state, index) != LUA_TSTRING) break;
    bytes += lua_objlen(state, index);
  }
  return bytes;
}

template <class T, class R, class... Args, size_t... I>
R Invoke(T* object, R (T::*method)(Args...), std::array<std::string, sizeof...(Args)>& values,
         std::index_sequence<I...>) {
  return (object->*method)(values[I]...);
}

// The bytes a call that queues work is charged: the item and its string arguments,
// each to at most what a host keeps of one.
inline size_t QueuedWorkBytes(lua_State* state, size_t count) {
  size_t bytes = kScriptQueuedItemBytes;
  for (size_t k = 0; k < count; ++k) {
    int index = static_cast<int>(k) + 1;
    if (lua_type(state, index) != LUA_TSTRING) break;
    bytes += std::min(lua_objlen(state, index), kScriptQueuedStringBytes);
  }
  return bytes;
}

// Calls the method with the Lua arguments and pushes its result. True, with the error
// pushed, only when the call cannot pay its instructions or the program is stopping.
// A call past the bounds of queued work (the method is not called) or one the method
// refused (RefuseScriptRequest) is refused alone: it answers "" and the script goes on.
template <class T, class Method>
bool MarshalStringCall(lua_State* state, TBoundMethod<T, Method>* bound) {
  using Traits = TMethodTraits<Method>;
  constexpr bool kReturnsString = std::is_same_v<typename Traits::Result, std::string>;
  std::string overBudget;
  if (!ChargeHostCall(state, StringArgumentBytes(state, Traits::kParameters), &overBudget)) {
    // Pushed with the memory cap lifted: a script at its cap raised Lua's memory error
    // here, which unwound over this frame's string.
    THostWorkInScript pushing(state);
    lua_pushlstring(state, overBudget.data(), overBudget.size());
    return true;
  }
  std::string refusal;
  const bool queueRefused =
      bound->queuedName &&
      !ChargeQueuedWork(state, bound->queuedName, QueuedWorkBytes(state, Traits::kParameters), &refusal);
  // Lua errors must not unwind through this frame's strings: nothing here is refused.
  THostWorkInScript hostWork(state);
  std::string result;
  if (!queueRefused) {
    auto values = ReadStringArguments<Traits::kParameters>(state);
    if constexpr (kReturnsString) {
      result = Invoke(bound->object, bound->method, values, std::make_index_sequence<Traits::kParameters>());
      // The copy handed back costs as the arguments do: reading a big stored value in a
      // loop copied gigabytes on a few instructions per call.
      ChargeScriptWork(static_cast<long>(result.size()));
    } else {
      Invoke(bound->object, bound->method, values, std::make_index_sequence<Traits::kParameters>());
    }
    refusal = hostWork.TakeRefusal();
  }
  if (!refusal.empty()) {
    LogScriptRefusal(refusal);
    result.clear();
  }
  if constexpr (kReturnsString) lua_pushstring(state, result.c_str());  // a C string: it ends at its first zero byte
  return false;
}

template <class T, class Method>
int CallThunk(lua_State* state) {
  using Traits = TMethodTraits<Method>;
  auto* bound = static_cast<TBoundMethod<T, Method>*>(lua_touserdata(state, lua_upvalueindex(1)));
  constexpr bool kReturnsString = std::is_same_v<typename Traits::Result, std::string>;
  if (!bound || !bound->object) {
    // A function bound to no object (a build-mode function in a plain quest) does nothing.
    if constexpr (kReturnsString) {
      lua_pushstring(state, "");
      return 1;
    }
    return 0;
  }
  // A loop of host calls hung the game: a call past the run's budget, or once the
  // program is asked to stop, ends the run with the budget error (the count hook would
  // within a thousand instructions). Raised here, where no host object is left to unwind.
  if (MarshalStringCall(state, bound)) return lua_error(state);
  return kReturnsString ? 1 : 0;
}

}  // namespace script_binding_detail

// Pushes a new script function for (object, method) onto the state's stack.
template <class T, class Method>
void PushMethodClosure(lua_State* state, T* object, Method method, const char* queuedName = nullptr) {
  using namespace script_binding_detail;
  using Traits = TMethodTraits<Method>;
  static_assert(Traits::kParameters <= 4, "script functions take at most four strings");
  static_assert(std::is_same_v<typename Traits::Result, std::string> || std::is_void_v<typename Traits::Result>,
                "script functions return a string or nothing");
  using Bound = TBoundMethod<T, Method>;
  static_assert(std::is_trivially_copyable_v<Bound>);
  void* block = lua_newuserdata(state, sizeof(Bound));
  new (block) Bound{object, method, queuedName};
  lua_pushcclosure(state, &CallThunk<T, Method>, 1);
}

// Registers one function under `name` in every state of the pool (state 0, 1, ...),
// leaving the first state current. An existing global of that name is replaced.
template <class T, class Method>
void RegisterScriptFunction(TScriptPool& pool, const char* name, T* object, Method method) {
  do {
    lua_State* state = pool.CurrentState();
    if (!state) return;  // a pool that could make no Lua state: nothing to write through
    PushMethodClosure(state, object, method);
    lua_setfield(state, LUA_GLOBALSINDEX, name);
  } while (pool.NextState());
}

// The same for a function whose calls start or queue work for the host (a dialog, an
// effect, a task, a delayed action, an entity): its calls count against the script's
// bounds of queued work (ChargeQueuedWork).
template <class T, class Method>
void RegisterQueuingScriptFunction(TScriptPool& pool, const char* name, T* object, Method method) {
  do {
    lua_State* state = pool.CurrentState();
    if (!state) return;  // as above: no state, nothing to write through
    PushMethodClosure(state, object, method, name);
    lua_setfield(state, LUA_GLOBALSINDEX, name);
  } while (pool.NextState());
}
