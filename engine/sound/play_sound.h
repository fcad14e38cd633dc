#pragma once
// Fire-and-forget effects.

#include <memory>
#include <string>

#include "engine/sound/sound_handle.h"

// Requests the sound from the global pool and plays it. The caller owns the handle and
// keeps it while the sound should play (releasing it stops the sound); null when the
// name is refused or there is no asset manager.
std::unique_ptr<TSoundHandle> PlayOneShotSound(const std::string& name);
