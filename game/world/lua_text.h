#pragma once
// Lua text made from data: ids and view names pasted into generated scripts.

#include <string>

// The text as the inside of a single-quoted Lua string: backslash, quotes, line breaks
// and control bytes escaped, so that no id can end the string or add code.
std::string EscapeLuaString(const std::string& text);

// The prefix every entity script runs first: myId='<id>';myView='<view>';
std::string EntityScriptPrefix(const std::string& id, const std::string& view);

// The part of a script that is saved: from its first "function" on (the generated
// prefix before it is made again on loading); a text without "function" unchanged.
std::string SavedScriptText(const std::string& text);
