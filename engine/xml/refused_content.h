#pragma once
// The content files that are there but were refused on loading (damaged, too deep, too
// many elements). Each is logged and waits to be told to the player once a run: the
// screen that is up when the game runs on shows the notice, so a refused room or map is
// not only a black screen and a log line.

#include <string>

// Logs the refusal; a file already refused this run is not noted again.
void NoteRefusedContent(const std::string& path);
// The next refused file the player has not been told of, taken off the list; "" when
// there is none.
std::string TakeUntoldRefusedContent();
// Forgets every refusal (tests).
void ResetRefusedContent();
