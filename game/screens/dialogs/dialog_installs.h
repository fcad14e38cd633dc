#pragma once
// Puts the game's dialogs into the registration points the screens leave for them: the
// cooking day's pause menu and tutorial, and the quest's (or build's) pause menu, messages
// and completion windows, and the build's financial report and statistics panel. The
// start-up installs them with the game's hooks.

void InstallCookingDayDialogs();
void InstallQuestDialogs();
