/*
 * Holds the game's callbacks by value in one table; installing replaces the whole table, so
 * entries left null in the new one drop earlier ones.
 */
#include "engine/app/game_hooks.h"

namespace {
TGameHooks g_hooks;
}

void InstallGameHooks(const TGameHooks& hooks) { g_hooks = hooks; }
const TGameHooks& GameHooks() { return g_hooks; }

void CallSetDefaultSettings() {
  if (g_hooks.setDefaultSettings) g_hooks.setDefaultSettings();
}
void CallPreloadMenuResources() {
  if (g_hooks.preloadMenuResources) g_hooks.preloadMenuResources();
}
void CallHandleInputEvent(TInputEvent* event) {
  if (g_hooks.handleInputEvent) g_hooks.handleInputEvent(event);
}
