/*
 * Switches SDL's cursor on or off while its video subsystem is up.
 */
#include "platform/window/system_cursor.h"

#include <SDL.h>

void ShowSystemCursor(bool show) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}
