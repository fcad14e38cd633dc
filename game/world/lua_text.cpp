/*
 * Turns data into Lua source and cuts saved scripts back: ids and view names are escaped byte by
 * byte, then quoted into a prefix of two assignments.
 */
#include "game/world/lua_text.h"

#include <cstdio>

std::string EscapeLuaString(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Unsigned, so that bytes from 0x80 up (UTF-8 letters) don't compare as negative and fall under
  // the control bytes.
  for (unsigned char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\'': out += "\\'"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          char code[8];
          // Three digits, so that a digit following in the text isn't read into the escape: byte 7
          // before "1" becomes \0071.
          std::snprintf(code, sizeof code, "\\%03u", static_cast<unsigned>(c));
          out += code;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out;
}

// Escaped: an id or view name with a quote would end the string and run the rest as script.
std::string EntityScriptPrefix(const std::string& id, const std::string& view) {
  return "myId='" + EscapeLuaString(id) + "';myView='" + EscapeLuaString(view) + "';";
}

std::string SavedScriptText(const std::string& text) {
  const size_t start = text.find("function");
  return start == std::string::npos ? text : text.substr(start);
}
