#include "platform/crash/crash_message.h"

#include <SDL2/SDL.h>
#include <csignal>
#include <sys/syscall.h>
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

void StartCrashMessageProcess(const char* program, const char* argument) {
  char* const arguments[] = {const_cast<char*>(program), const_cast<char*>(argument), nullptr};
  // fork() would run the handlers registered for it (the sanitizers' take locks that the
  // faulting code may hold); a clone without shared memory is a plain new process.
  long child = syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0);
  if (child == 0) {
    execve(program, arguments, environ);
    _exit(127);
  }
}
