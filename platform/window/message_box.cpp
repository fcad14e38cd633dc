/*
 * Logs the error first, then blocks on an SDL error box tied to the main window, unless the
 * environment or a missing display rules the box out.
 */
#include "platform/window/message_box.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/runtime/log.h"
#include "platform/window/display_presence.h"
#include "platform/window/main_window.h"
#include "platform/window/sdl_window.h"

void ShowMessageBox(const std::string& title, const std::string& text) {
  LogError("%s: %s", title.c_str(), text.c_str());
  const char* env = std::getenv("KV_NO_MESSAGE_BOX");
  // Only the exact value 1 suppresses the box.
  if (env && std::strcmp(env, "1") == 0) return;
  if (RunsWithoutDisplay()) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), SdlWindowOf(GetPlatformWindow()));
}
