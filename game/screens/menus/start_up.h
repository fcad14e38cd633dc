#pragma once
// The game's start-up routines and input entry, as the engine calls them.

struct TInputEvent;

// Stores the title and the start mode in the application's config map and installs
// the crash filter.
void SetDefaultSettings();
// Loads what the menus and dialogs keep for the whole run, the cursors, and opens the
// splash (or the day of the KV_START_DAY test hook).
void PreloadMenuResources();
// The game's input entry: Alt+Enter switches between windowed and full screen, a quit
// request opens the quit confirmation unless a screen switch or a modal dialog runs,
// the shutdown notice is ignored, everything else goes to the windows.
void HandleInputEvent(TInputEvent* event);

// Installs the three as the engine's game hooks, and the dialogs of the screens.
void InstallMapGameHooks();
