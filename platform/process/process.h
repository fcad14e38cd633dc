#pragma once
// Starting other programs: always with an argument vector, never through a shell, and
// detached so that they outlive the game.

#include <string>
#include <vector>

// True for "http://" followed by a host name of letters, digits, '-' and '.', that
// does not begin with '-' or '.', optionally ending in one '/'.
bool IsSafeWebAddress(const std::string& address);

// Opens a safe web address with xdg-open; false (logged) for any other text or when
// the program cannot be started.
bool OpenWebAddress(const std::string& address);

// Starts the program at `path` when it is a regular executable file; false otherwise.
bool StartCompanionProgram(const std::string& path);

// Starts argv[0] (searched on PATH) with the arguments, detached; false when the
// process cannot be created. A program that is missing fails in the child alone.
bool RunDetached(const std::vector<std::string>& argv);
