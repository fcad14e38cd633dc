/*
 * Holds one installed maker function and calls it on request, logging an error when none is set.
 */
#include "game/world/route_help.h"

#include "platform/runtime/log.h"

namespace {
TRouteHelpMaker g_maker = nullptr;
}  // namespace

void SetRouteHelpMaker(TRouteHelpMaker maker) { g_maker = maker; }

TWindow* OpenRouteHelp() {
  if (!g_maker) {
    LogError("The route help was asked for, but no dialog layer provides it");
    return nullptr;
  }
  return g_maker();
}
