#pragma once
// Where the game's content ("assets/") lies. The game reads it by paths relative to the
// working folder, so the program makes the content's folder its working folder first:
// the working folder itself when it holds "assets/" (a run from the project's root),
// else the executable's folder (the build folder, where the build links "assets/"),
// else "<executable's folder>/../share/kestrivon2" (where the install puts it).

#include <string>

// The first of the candidate folders that holds "assets/"; empty when none does.
// `executable` is the program's own path.
std::string FindContentFolder(const std::string& workingFolder, const std::string& executable);

// Makes the content's folder the working folder. False, with a logged error naming
// where it looked, when there is no content anywhere.
bool EnterContentFolder();
