// The program's entry: the engine's start-up reads no command line.

#include "engine/app/engine_main.h"
#include "game/menus/start_up.h"
#include "ui/window_manager.h"

int main() {
  InstallWindowManagerLayer();
  InstallMapGameHooks();
  return WinMain();
}
