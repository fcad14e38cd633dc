#include "platform/crash/crash_message.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include "platform/crash/signal_safe_text.h"
#include "platform/window/display_presence.h"

void ShowCrashMessage(const char* caption, const char* text) {
  if (RunsWithoutDisplay()) {
    // Nobody could click the box away: the run would wait for ever.
    char line[1024];
    TSignalSafeText message(line, sizeof line);
    message.Add(caption).Add(": ").Add(text).Add("\n");
    ssize_t ignored = write(STDERR_FILENO, message.c_str(), message.length());
    (void)ignored;
    return;
  }
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
}
