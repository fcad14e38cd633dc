#pragma once
// The world map's answers to the loaders that build it and hand it over.

#include <memory>

#include "game/screens/loaders/map_access.h"

std::unique_ptr<TMapAccess> MakeLoaderMapAccess();
