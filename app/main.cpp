// The program's entry: the engine's start-up reads no command line. The one argument
// the program knows is the crash filter's, which only shows the player's message.

#include "engine/app/engine_main.h"
#include "game/screens/menus/start_up.h"
#include "engine/crash/crash_filter.h"
#include "ui/window_manager.h"

int main(int argc, char** argv) {
  if (ShowCrashMessageIfAsked(argc, argv)) return 0;
  EnableCrashMessageProcess();
  InstallWindowManagerLayer();
  InstallMapGameHooks();
  return WinMain();
}
