/*
 * Checks how C++ methods bound to an object behave as global functions in the Lua states of a
 * script pool. A test registers the methods, loads a script that calls them, then runs a hook by
 * name. What went in is read from the strings the host object stored, what came out from the text
 * the hook returns.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include "ui/script/script_binding.h"
#include "ui/script/script_pool.h"

namespace {

class TRecorder {
 public:
  explicit TRecorder(std::string tag) : tag_(std::move(tag)) {}
  void Take3(std::string a, std::string b, std::string c) { seen = {a, b, c}; }
  void Take2(std::string a, std::string b) { seen = {a, b}; }
  std::string Name() { return tag_; }
  // Five bytes with a NUL at index 2, so the length seen in Lua tells a copy by length (5) from a
  // copy up to the NUL (2).
  std::string Padded() { return std::string("ab\0cd", 5); }
  std::string Sum4(std::string a, std::string b, std::string c, std::string d) { return a + b + c + d; }
  virtual std::string Kind() { return "base"; }
  virtual ~TRecorder() = default;

  std::vector<std::string> seen;

 private:
  std::string tag_;
};

class TDerivedRecorder : public TRecorder {
 public:
  using TRecorder::TRecorder;
  std::string Kind() override { return "derived"; }
};

// Binds by name, so a second call on the same pool with another recorder replaces the host behind
// the same functions.
void Register(TScriptPool& pool, TRecorder* recorder) {
  RegisterScriptFunction(pool, "Take3", recorder, &TRecorder::Take3);
  RegisterScriptFunction(pool, "Take2", recorder, &TRecorder::Take2);
  RegisterScriptFunction(pool, "Name", recorder, &TRecorder::Name);
  RegisterScriptFunction(pool, "Sum4", recorder, &TRecorder::Sum4);
  RegisterScriptFunction(pool, "Kind", recorder, &TRecorder::Kind);
  RegisterScriptFunction(pool, "Padded", recorder, &TRecorder::Padded);
}

}  // namespace

TEST(ScriptBinding, MarshalsLeadingStringsOnly) {
  TRecorder recorder("r");
  TScriptPool pool(1);
  Register(pool, &recorder);
  // Reading stops at the first argument that is not a string: in run 1 the number 5 leaves the
  // second parameter empty, and the 'b' after it is dropped too. In run 2 the leading nil likewise
  // hides 'x'.
  pool.Load("function Run(n) if n == '1' then Take3('a', 5, 'b') elseif n == '2' then Take2(nil, 'x') "
            "elseif n == '3' then Take2('p', 'q', 'extra') else Take3('5') end end");
  struct Case {
    const char* run;
    std::vector<std::string> expected;
  } cases[] = {
      {"1", {"a", "", ""}},
      {"2", {"", ""}},
      {"3", {"p", "q"}},
      {"4", {"5", "", ""}},
  };
  for (const Case& c : cases) {
    pool.PushArg(c.run);
    pool.CallFunction("Run", false);
    EXPECT_EQ(recorder.seen, c.expected) << c.run;
  }
}

TEST(ScriptBinding, ResultsReachLuaAndVoidFunctionsReturnNothing) {
  TDerivedRecorder recorder("chef");
  TScriptPool pool(1);
  Register(pool, &recorder);
  pool.Load(
      "function A() return Name() .. Sum4('1','2','3','4') .. Kind() end "
      "function B() local v = Take2('a','b') if v == nil then return 'nil' end return 'value' end "
      "function C() return #Padded() end");
  EXPECT_EQ(pool.CallFunction("A", true), "chef1234derived");  // virtual methods reach the override
  EXPECT_EQ(pool.CallFunction("B", true), "nil");
  EXPECT_EQ(pool.CallFunction("C", true), "2");  // a result is handed over as a C string
}

TEST(ScriptBinding, EveryStateHoldsEveryFunctionAndRebindingSwitchesTheHost) {
  TRecorder first("first"), second("second");
  TScriptPool pool(2);
  Register(pool, &first);
  for (int i = 0; i < pool.StateCount(); ++i) {
    lua_State* state = pool.State(i);
    for (const char* name : {"Take3", "Take2", "Name", "Sum4", "Kind"}) {
      // Pushes the global onto the state's stack, so the pop below must follow to keep the stack
      // level.
      lua_getfield(state, LUA_GLOBALSINDEX, name);
      EXPECT_EQ(lua_type(state, -1), LUA_TFUNCTION) << name << " in state " << i;
      lua_pop(state, 1);
    }
  }
  EXPECT_EQ(pool.CurrentState(), pool.State(0));

  pool.Load("function Who() return Name() end");
  EXPECT_EQ(pool.CallFunction("Who", true), "first");
  // The script is not loaded again: Who looks up Name when it runs.
  Register(pool, &second);
  EXPECT_EQ(pool.CallFunction("Who", true), "second");
}

TEST(ScriptBinding, FunctionBoundToNoObjectDoesNothing) {
  TScriptPool pool(1);
  Register(pool, static_cast<TRecorder*>(nullptr));
  // Name() must still yield an empty string here, since joining 'ok' with nil would be a Lua error
  // and the hook would answer "".
  pool.Load("function Run() Take2('a', 'b') return 'ok' .. Name() end");
  EXPECT_EQ(pool.CallFunction("Run", true), "ok");
}
