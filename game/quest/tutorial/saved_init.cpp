#include "game/quest/tutorial/saved_init.h"

#include <cstdio>

const char* const kSavedInitMarker = "-- saved stage state --";

std::string LuaQuote(const std::string& text) {
  std::string quoted = "'";
  for (unsigned char c : text) {
    switch (c) {
      case '\\': quoted += "\\\\"; break;
      case '\'': quoted += "\\'"; break;
      case '\n': quoted += "\\n"; break;
      case '\r': quoted += "\\r"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          // Three digits always, so a digit that follows cannot join the escape.
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\%03u", static_cast<unsigned>(c));
          quoted += escape;
        } else {
          quoted += static_cast<char>(c);
        }
    }
  }
  return quoted + "'";
}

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
