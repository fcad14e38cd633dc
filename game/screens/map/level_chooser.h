#pragma once
// The restaurant's day chooser (CLevelPanel) as the build mode's day chooser: it slides
// in along the bottom; a chooser restored open or closed stands at once along the
// bottom or below the screen.

#include <memory>

#include "game/quest/day_chooser.h"

class CLevelPanel;

// Makes every build from now on get a CLevelPanel as its day chooser, with the panel's
// menu button turned to "skip" while a tutorial stage runs.
void InstallLevelChooser();
// The build's day chooser panel, or null when the build has another chooser.
CLevelPanel* LevelPanelOf(CBuild* build);
