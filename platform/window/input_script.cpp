/*
 * Turns script text into window messages tagged with a frame number and hands out those whose
 * frame equals the caller's count of empty polls. The parsed list lives in g_script, filled either
 * by SetInputScript or, on the first PostScriptedInput, from the environment's file. Entries stay
 * in the list after they are posted, so a caller that restarts its count gets them again.
 */
#include "platform/window/input_script.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "platform/runtime/log.h"

namespace {

bool IsMouseMessage(uint32_t id) {
  return id == WM_MOUSEMOVE || id == WM_LBUTTONDOWN || id == WM_LBUTTONUP || id == WM_RBUTTONDOWN ||
         id == WM_RBUTTONUP;
}

// Tries the known names first, then reads the word as a number.
bool MessageId(const std::string& word, uint32_t* id) {
  static const std::map<std::string, uint32_t> names = {
      {"WM_CLOSE", WM_CLOSE},         {"WM_KEYDOWN", WM_KEYDOWN},         {"WM_KEYUP", WM_KEYUP},
      {"WM_CHAR", WM_CHAR},           {"WM_SYSCHAR", WM_SYSCHAR},         {"WM_MOUSEMOVE", WM_MOUSEMOVE},
      {"WM_LBUTTONDOWN", WM_LBUTTONDOWN}, {"WM_LBUTTONUP", WM_LBUTTONUP}, {"WM_RBUTTONDOWN", WM_RBUTTONDOWN},
      {"WM_RBUTTONUP", WM_RBUTTONUP},
  };
  auto found = names.find(word);
  if (found != names.end()) {
    *id = found->second;
    return true;
  }
  char* end = nullptr;
  const unsigned long value = std::strtoul(word.c_str(), &end, 0);
  // strtoul also stops at the terminator of an empty word, so emptiness needs its own test or a
  // missing name would pass as message 0.
  if (word.empty() || *end != '\0') return false;
  *id = static_cast<uint32_t>(value);
  return true;
}

std::vector<TScriptedMessage> g_script;
bool g_scriptRead = false;

}  // namespace

std::vector<TScriptedMessage> ParseInputScript(const std::string& text) {
  std::vector<TScriptedMessage> script;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Blank and comment lines count too, so the logged number matches the text.
    ++number;
    std::istringstream words(line);
    // A missing a or b keeps its "0", because a read at the end of the line leaves the string
    // untouched.
    std::string frame, name, a = "0", b = "0";
    if (!(words >> frame) || frame[0] == '#') continue;
    words >> name >> a >> b;
    TScriptedMessage entry;
    uint32_t id = 0;
    char* end = nullptr;
    entry.frame = static_cast<int>(std::strtol(frame.c_str(), &end, 10));
    char* endA = nullptr;
    char* endB = nullptr;
    const unsigned long valueA = std::strtoul(a.c_str(), &endA, 0);
    const unsigned long valueB = std::strtoul(b.c_str(), &endB, 0);
    // Each number must use up its whole word: "12x" stops at the x and the line is skipped.
    if (*end != '\0' || entry.frame < 0 || !MessageId(name, &id) || *endA != '\0' || *endB != '\0') {
      LogError("Input script line %d is not understood: %s", number, line.c_str());
      continue;
    }
    entry.message.message = id;
    if (IsMouseMessage(id)) {
      entry.message.lParam = MakeLParam(static_cast<uint32_t>(valueA), static_cast<uint32_t>(valueB));
    } else {
      entry.message.wParam = static_cast<TWParam>(valueA);
      entry.message.lParam = static_cast<TLParam>(valueB);
    }
    script.push_back(entry);
  }
  return script;
}

void SetInputScript(const std::string& text) {
  // Marks the script as read so that the first poll does not replace this text with the
  // environment's file.
  g_scriptRead = true;
  g_script = ParseInputScript(text);
}

void PostScriptedInput(int emptyPolls, std::vector<TMessage>* due) {
  if (!g_scriptRead) {
    // Set before the file is opened, so an unreadable file is logged once and not at each poll.
    g_scriptRead = true;
    if (const char* path = std::getenv("KV_INPUT_SCRIPT")) {
      std::ifstream file(path);
      if (!file) {
        LogError("Cannot read the input script %s", path);
      } else {
        std::stringstream text;
        text << file.rdbuf();
        g_script = ParseInputScript(text.str());
      }
    }
  }
  for (const TScriptedMessage& entry : g_script) {
    if (entry.frame == emptyPolls) due->push_back(entry.message);
  }
}
