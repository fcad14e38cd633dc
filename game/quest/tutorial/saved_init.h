#pragma once
// The stage script as a save writes it: a generated `Init` that makes the stage's
// visuals again, then the script's other functions.

#include <initializer_list>
#include <string>

// A Lua string literal that reads back as exactly the text: a quote in an id written
// bare broke the saved Init, and the stage's visuals were not made again.
std::string LuaQuote(const std::string& text);
// "Name('a','b');" with every argument quoted.
std::string LuaCall(const std::string& name, std::initializer_list<std::string> arguments);
// The script without its `Init`: every "function Init" removed, then everything before
// the first "function" left dropped (all of it when none is left), which drops the rest
// of `Init` when it was the script's first function.
std::string ScriptWithoutInit(std::string script);
