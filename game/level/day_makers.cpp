/*
 * Keeps one process-wide set of makers, empty until installed, so the stage query answers false
 * before any install.
 */
#include "game/level/day_makers.h"

namespace {
TDayMakers& Makers() {
  static TDayMakers makers;
  return makers;
}
}  // namespace

void InstallDayMakers(const TDayMakers& makers) { Makers() = makers; }

const TDayMakers& GetDayMakers() { return Makers(); }

bool IsTutorialStageCurrent() {
  const TDayMakers& makers = Makers();
  return makers.isTutorialStageCurrent && makers.isTutorialStageCurrent();
}
