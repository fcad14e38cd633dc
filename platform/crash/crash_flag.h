#pragma once
// One process-wide flag, raised first thing when a fatal fault is seen (on any thread).
// From then on nothing is written to the data folder: the heap and every object may be
// broken, and the saves on disk are the last good ones. The low-level writers of the
// data folder (platform/fs) check it; reading and setting it are signal-safe.

void MarkProcessCrashed();
bool ProcessCrashed();

// Lowers the flag again (tests that raise it in-process).
void ForgetProcessCrashForTests();
