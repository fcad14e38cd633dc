#pragma once
// Whether a generated script compiles in a real Lua state.

#include <lua.hpp>

#include <string>

namespace world_test {

inline bool LoadsInLua(const std::string& text) {
  lua_State* state = luaL_newstate();
  const bool loaded = luaL_loadstring(state, text.c_str()) == 0;
  lua_close(state);
  return loaded;
}

}  // namespace world_test
