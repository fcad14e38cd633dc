#pragma once
// SIGTERM and SIGINT ask the program to stop. The handler only records the signal; the
// frame loop sees it and quits in order, as a quit from the menu does.

// Installs the handlers (once) and keeps SDL from installing its own.
void InstallStopSignalHandlers();
// The stop signal received so far (SIGTERM or SIGINT), or 0.
int StopSignalReceived();
// Forgets a received signal (tests).
void ClearStopSignal();
