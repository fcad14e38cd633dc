/*
 * Queues scripted draws behind those still unread, clamped on entry (40000 becomes 32767), and
 * hands them out first.
 */
#include "game/level/day_random.h"

#include <algorithm>

#include "platform/runtime/random.h"

int TDayRandom::Next() {
  if (scripted_.empty()) return Rand();
  const int value = scripted_.front();
  scripted_.pop_front();
  return value;
}

void TDayRandom::Script(std::initializer_list<int> draws) {
  for (int draw : draws) scripted_.push_back(std::clamp(draw, 0, kMax));
}
