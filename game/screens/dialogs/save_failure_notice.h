#pragma once
// Tells the player that the game could not be saved, or that a saved game was read back
// damaged. Either is otherwise seen only in the log: the player who goes on loses
// everything since the last good save at the next start, or what the damage took.

#include "engine/settings/settings.h"

class TWindowFader;

// The text id of the message for a kind of failed save.
const char* SaveFailureTextId(ESaveFailure failure);

// Opens the map's message dialog for a failed save the player has not been told of yet
// (each kind once a run) and answers its fader; null when there is nothing to tell.
TWindowFader* ShowSaveFailureNotice(TSettings& settings);
