#include "platform/crash/crash_message.h"

#include <SDL2/SDL.h>

void ShowCrashMessage(const char* caption, const char* text) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
}
