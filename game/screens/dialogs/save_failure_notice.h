#pragma once
// Tells the player that the game could not be saved. A failed save is otherwise seen
// only in the log, and the player who goes on loses everything since the last good save
// at the next start.

#include "engine/settings/settings.h"

class TWindowFader;

// The text id of the message for a kind of failed save.
const char* SaveFailureTextId(ESaveFailure failure);

// Opens the map's message dialog for a failed save the player has not been told of yet
// (each kind once a run) and answers its fader; null when there is nothing to tell.
TWindowFader* ShowSaveFailureNotice(TSettings& settings);
