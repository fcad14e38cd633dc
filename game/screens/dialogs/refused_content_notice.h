#pragma once
// Tells the player that a content file of the game was refused on loading. Without it a
// refused room or map is a black screen with only a log line.

class TWindowFader;

// Opens the map's message dialog for a refused content file the player has not been
// told of yet (each file once a run) and answers its fader; null when there is nothing
// to tell.
TWindowFader* ShowRefusedContentNotice();
