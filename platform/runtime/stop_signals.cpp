#include "platform/runtime/stop_signals.h"

#include <SDL2/SDL.h>

#include <csignal>

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;
bool g_installed = false;

void OnStopSignal(int signal) { g_stopSignal = signal; }

}  // namespace

void InstallStopSignalHandlers() {
  // SDL would turn the signals into a quit event, which the game reads as a close
  // request it may answer with a question.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (g_installed) return;
  g_installed = true;
  struct sigaction action = {};
  action.sa_handler = OnStopSignal;
  // A second signal, while the first is being answered, ends the program at once.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

int StopSignalReceived() { return g_stopSignal; }

void ClearStopSignal() { g_stopSignal = 0; }
