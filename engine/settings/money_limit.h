#pragma once
// Money and prices read back from a save or an entity's values are held to
// -kMoneyLimit..kMoneyLimit: far beyond what a game earns, and sums of a few of them
// stay inside the int32 range the screens show.

#include <cstdint>

constexpr int32_t kMoneyLimit = 1000000000;
