#pragma once
// The program's spine: start-up of the engine's single instances, the main window and
// the message loop that runs one frame whenever no message is waiting.

#include "platform/runtime/frame_pacer.h"
#include "platform/window/main_window.h"

class TApplication;
class TSettings;

// Runs the program; 0 after a normal quit or a stop signal, 1 when there is no display
// or the window or the drawing device cannot be made. Reads no command line.
int WinMain();

// WinMain's start: video, the engine, the game's default settings, the main window and
// its device. False, with everything undone, when any of it cannot be made.
bool StartProgram();
// WinMain's end after the loop: whatever is still alive is shut down, the window goes.
void EndProgram();

// Creates, in this order: the application record, asset manager, music player, render
// device record, settings store, font registry (with its fonts), and the window manager.
void InitEngine();
// Destroys the window manager, font registry, settings store, music player, asset
// manager and render device, in this order. The application record and the window stay.
void ShutdownEngine();

// Loads the localisation table, registers the "default" text style, creates the window
// (windowed or full screen) and the drawing device, and runs the game's preload.
bool CreateMainWindow(TApplication* application);
// Destroys the main window and the application record.
bool DestroyMainWindow();

// The message loop, one pass at a time: a waiting message is handled; otherwise a frame
// runs (while the window layer runs) and the pacer waits out the rest of its period.
// Quit: WM_QUIT arrived, or SIGTERM or SIGINT did, and then the engine has been shut
// down and the game told, as a quit from the menu does (without opening anything).
enum class TLoopStep { Message, Frame, Idle, Quit };
TLoopStep StepMessageLoop(TFramePacer& pacer);
// A pacer for the main window's display (after CreateMainWindow).
TFramePacer MainWindowFramePacer();

TWindowHandle GetMainWindow();
TSettings* GetSettingsStore();
// Puts another store in place (tests that run screens without a started engine);
// answers the one it replaced, which the caller owns again.
TSettings* ReplaceSettingsStore(TSettings* store);
