#pragma once
// The program's spine: start-up of the engine's single instances, the main window and
// the message loop that runs one frame whenever no message is waiting.

#include "platform/window/main_window.h"

class TApplication;
class TSettings;

// Runs the program; 0 after a normal quit, 1 when the window or the drawing device
// cannot be made. Reads no command line.
int WinMain();

// Creates, in this order: the application record, asset manager, music player, render
// device record, settings store, font registry (with its fonts), and the window manager.
void InitEngine();
// Destroys the window manager, font registry, settings store, music player, asset
// manager and render device, in this order. The application record and the window stay.
void ShutdownEngine();
// ShutdownEngine for the fatal crash path, on the main thread: nothing is saved (the
// heap may be corrupt; good saves stay as they are) and the sound mixer is left alone
// (the faulting code may hold its lock).
void ShutdownEngineAfterCrash();

// Loads the localisation table, registers the "default" text style, creates the window
// (windowed or full screen) and the drawing device, and runs the game's preload.
bool CreateMainWindow(TApplication* application);
// Destroys the main window and the application record.
bool DestroyMainWindow();

TWindowHandle GetMainWindow();
TSettings* GetSettingsStore();
