#pragma once
// How long a line of words must stay on the screen for a player to read it: a second and
// a half to notice it, then 15 characters a second. One rule for every line the demo
// shows a player (the uncle's bubbles, the film's captions).

#include <string>

namespace testing_support {

inline int ReadingTimeMs(const std::string& text) { return 1500 + static_cast<int>(text.size()) * 1000 / 15; }

}  // namespace testing_support
