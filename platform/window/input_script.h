#pragma once
// Test hook for end-to-end runs: KV_INPUT_SCRIPT names a text file of window messages
// to post at given frames, one a line:
//   <frame> <message> [a b]
// where <frame> counts the polls that found the queue empty (one frame each), <message>
// is a WM_ name or a number, and a, b are for mouse messages the point x, y and for
// other messages wParam and lParam (decimal or 0x hex). '#' starts a comment line.

#include <string>
#include <vector>

#include "platform/window/window_messages.h"

struct TScriptedMessage {
  int frame = 0;
  TMessage message;
};

// The lines of the script text that parse; bad lines are logged and skipped.
std::vector<TScriptedMessage> ParseInputScript(const std::string& text);
// Installs the script text in place of the environment's file (tests that drive the
// frame loop in their own process).
void SetInputScript(const std::string& text);
// Appends to *due the scripted messages due at this empty poll (read from the
// environment on first use).
void PostScriptedInput(int emptyPolls, std::vector<TMessage>* due);
