#include "game/quest/tutorial/saved_init.h"

#include "game/world/lua_text.h"

const char* const kSavedInitMarker = "-- saved stage state --";

std::string LuaQuote(const std::string& text) { return "'" + EscapeLuaString(text) + "'"; }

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

std::string ScriptBeforeSavedInit(const std::string& script) {
  const std::string marker = std::string("\n") + kSavedInitMarker + "\n";
  const size_t at = script.find(marker);
  return at == std::string::npos ? script : script.substr(0, at);
}

std::string SavedStageScript(const std::string& script, const std::string& calls) {
  return ScriptBeforeSavedInit(script) + "\n" + kSavedInitMarker + "\nfunction Init() " + calls + "end;";
}
