#pragma once
// The player's message after a crash.

// A blocking message box (no owner window). Without a display the text goes to standard
// error instead, so that a headless run never waits for a click.
void ShowCrashMessage(const char* caption, const char* text);

// Starts `program` with the single argument `argument` as a process of its own and does
// not wait for it: the crashed process shows nothing itself. Signal-safe (a raw clone
// and execve, no fork handlers, no allocation); the environment is passed on as it is.
void StartCrashMessageProcess(const char* program, const char* argument);
