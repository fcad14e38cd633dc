#pragma once
// The route help a button entity opens is a dialog of the menu layer above the scenes;
// that layer installs the maker here at start-up.

class TWindow;

// Opens the dialog and answers the window that shows it (its fader), or null.
using TRouteHelpMaker = TWindow* (*)();

void SetRouteHelpMaker(TRouteHelpMaker maker);
// The installed maker's window; null (nothing opens) when none is installed.
TWindow* OpenRouteHelp();
