#pragma once
// The system's mouse arrow over the main window.

// Shows or hides the arrow; does nothing while the video system is not running.
void ShowSystemCursor(bool show);
