#include "game/screens/menus/start_up.h"

#include <cstdlib>
#include <string>

#include "engine/app/application.h"
#include "engine/app/engine_main.h"
#include "engine/app/game_hooks.h"
#include "engine/app/input_event.h"
#include "engine/assets/asset_manager.h"
#include "engine/crash/crash_filter.h"
#include "engine/render/render_device.h"
#include "engine/settings/settings.h"
#include "game/screens/dialogs/confirm_menu.h"
#include "game/screens/dialogs/dialog_installs.h"
#include "game/screens/dialogs/route_help_dialog.h"
#include "game/screens/map/day_entry.h"
#include "game/screens/map/location_hook.h"
#include "game/screens/map/map_hook.h"
#include "game/screens/map/map_links.h"
#include "game/screens/menus/logo.h"
#include "game/screens/menus/menu_resources.h"
#include "game/world/route_help.h"
#include "platform/runtime/stop_signals.h"
#include "ui/window_manager.h"

namespace {

bool ScreenHookSet() {
  for (const char* hook : {"KV_START_DAY", "KV_OPEN_LOCATION", "KV_OPEN_MAP"}) {
    const char* value = std::getenv(hook);
    if (value && value[0]) return true;
  }
  return false;
}

}  // namespace

void SetDefaultSettings() {
  if (TApplication* application = GetApplication()) {
    application->SetConfig("GameName", "Kestrivon 2. Velloran");
    application->SetConfig("Fullscreen", "0");
  }
  InstallCrashHandler();
}

void PreloadMenuResources() {
  // The menus' resources load behind the logo, which needs none of them; their last
  // step chooses the cursor "default".
  BeginMenuResources();
  if (StopSignalReceived()) return;  // the first frame quits
  // A cooking day, a location or a map named by a test hook takes the logo's place,
  // with everything the menus keep already loaded.
  if (ScreenHookSet()) {
    FinishMenuResources();
    if (StopSignalReceived()) return;
    if (OpenDayFromEnvironment()) return;
    if (OpenLocationFromEnvironment()) return;
    if (OpenMapFromEnvironment()) return;
  }
  new Logo;  // it opens itself
}

void HandleInputEvent(TInputEvent* event) {
  switch (event->type) {
    case TInputEvent::Key:
      if ((event->flags & TInputEvent::AltEnter) && event->code == 13) {
        TSettings* settings = GetSettingsStore();
        if (settings && !IsSwitching() && IsDesktopLargerThanWindow()) {
          settings->SetFullscreen(!settings->IsFullscreen());
        }
        return;  // consumed whether or not the mode changed
      }
      break;
    case TInputEvent::QuitRequest:
      // Not while a screen switch or a modal dialog runs (the confirmation is one).
      if (!IsSwitching() && !GetExclusiveWindow() && GetWindowManager()) OpenQuitConfirmation();
      return;
    case TInputEvent::Shutdown:
      return;
    default:
      break;
  }
  if (TWindowManager* manager = GetWindowManager()) DispatchInput(*event, manager);
}

void InstallMapGameHooks() {
  TGameHooks hooks;
  hooks.setDefaultSettings = SetDefaultSettings;
  hooks.preloadMenuResources = PreloadMenuResources;
  hooks.handleInputEvent = HandleInputEvent;
  InstallGameHooks(hooks);
  SetRouteHelpMaker(&OpenRouteHelpDialog);
  InstallCookingDayDialogs();
  InstallQuestDialogs();
  InstallWorldMapLinks();
}
