/*
 * Builds a three-line help message in its own fader, makes that fader exclusive and shows it.
 */
#include "game/screens/dialogs/route_help_dialog.h"

#include <vector>

#include "game/screens/dialogs/modal_text_message.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

TWindow* OpenRouteHelpDialog() {
  auto* fader = new TWindowFader("effects/window_level_complete.xml", "effects/fade.xml");
  auto* message = new CModalTextMessage("effects/route_help.xml");
  message->Show(fader, "popup");
  TRect rect = message->GetRect();
  // Top and bottom move together, so the height stays the same.
  rect.top -= 60;
  rect.bottom -= 60;
  message->SetRect(rect);
  message->UpdateRect();
  const std::vector<const char*> lines = {"route1", "route2", "route3"};
  // Each key serves as both text id and model name.
  for (const char* key : lines) message->SetText(key, key);
  SetExclusiveWindow(fader);
  fader->Show();
  return fader;
}
