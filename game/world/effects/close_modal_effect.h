#pragma once
// Closes a modal effect: plays "close" on its animator unless "close" already runs.

class CBaseEffect;

void CloseModalEffect(CBaseEffect* effect);
