#pragma once
// The immediate quit: shut the engine down, open the publisher's page named in
// "play.url", start the companion program "fscommand/plondex.exe", end the loop.

#include <string>

void QuitApplication();
// The quit's first steps alone: the engine shut down and the game told. A stop signal
// ends the program this way, without opening anything.
void ShutdownEngineAndNotifyGame();
// Posts the loop's quit message; nothing else.
void PostQuit();

// The host part of a "play.url" text (up to its first NUL byte, if any): what follows the
// first "http://", cut before the next '/' and without trailing blanks or line ends.
// Empty when there is no "http://".
std::string ExtractPlayUrlHost(const std::string& text);

// Replaces the first occurrence of needle in text; nothing when it does not occur.
void ReplaceFirst(std::wstring& text, const std::wstring& needle, const std::wstring& replacement);

// The longest "play.url" that is read; the rest of a longer file is ignored.
constexpr size_t kPlayUrlMaxBytes = 1023;
