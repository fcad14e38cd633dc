/*
 * Builds Lua call text with quoted arguments and cuts the leading Init function from a script.
 */
#include "game/quest/tutorial/saved_init.h"

#include "game/world/lua_text.h"

std::string LuaQuote(const std::string& text) { return "'" + EscapeLuaString(text) + "'"; }

// The name "Go" with the arguments "a" and "b" gives Go('a','b');
std::string LuaCall(const std::string& name, std::initializer_list<std::string> arguments) {
  std::string call = name + "(";
  bool first = true;
  for (const std::string& argument : arguments) {
    if (!first) call += ",";
    call += LuaQuote(argument);
    first = false;
  }
  return call + ");";
}

// From "function Init() a() end function Run() b() end" only "function Run() b() end" remains; a
// script with nothing but Init becomes empty.
std::string ScriptWithoutInit(std::string script) {
  const std::string init = "function Init";
  for (size_t at = script.find(init); at != std::string::npos; at = script.find(init, at))
    script.erase(at, init.size());
  const size_t first = script.find("function");
  return first == std::string::npos ? std::string() : script.substr(first);
}
