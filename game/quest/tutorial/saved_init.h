#pragma once
// The stage script as a save writes it: the script as it was loaded, a fixed marker
// line, then a generated `Init` that makes the stage's visuals again. Lua keeps the
// later of two definitions, so the generated `Init` wins and every other function of
// the script (helpers, `InitX`) stays as it was. A later save replaces only what
// follows the marker.

#include <initializer_list>
#include <string>

// The line that separates the loaded script from the generated `Init`.
extern const char* const kSavedInitMarker;

// A Lua string literal that reads back as exactly the text.
std::string LuaQuote(const std::string& text);
// "Name('a','b');" with every argument quoted.
std::string LuaCall(const std::string& name, std::initializer_list<std::string> arguments);
// The script without a generated `Init` of an earlier save.
std::string ScriptBeforeSavedInit(const std::string& script);
// The saved script: the script's own part, the marker and "function Init() <calls> end;",
// each call followed by one blank.
std::string SavedStageScript(const std::string& script, const std::string& calls);
