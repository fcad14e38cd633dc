#pragma once
// The restaurant's day chooser (CLevelPanel) as the build mode's day chooser. The panel
// does not slide yet: open, it stands along the bottom; closed, below the screen.

#include <memory>

#include "game/quest/day_chooser.h"

class CLevelPanel;

// Makes every build from now on get a CLevelPanel as its day chooser.
void InstallLevelChooser();
// The build's day chooser panel, or null when the build has another chooser.
CLevelPanel* LevelPanelOf(CBuild* build);
