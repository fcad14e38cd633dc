#include "game/screens/dialogs/route_help_dialog.h"

#include <vector>

#include "anim/models/text_model.h"
#include "game/screens/dialogs/modal_text_message.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

namespace {

// The lines shrink one by one to fit their boxes; they read as one text only at the size
// of the smallest.
void GiveLinesOneSize(CAnimator& animator, const std::vector<const char*>& models) {
  std::vector<CText*> lines;
  int16_t common = 0;
  for (const char* name : models) {
    auto* line = CastByTag<CText>(animator.GetModel(name));
    if (!line || line->Style().renderedSize <= 0) continue;
    lines.push_back(line);
    if (common == 0 || line->Style().renderedSize < common) common = line->Style().renderedSize;
  }
  for (CText* line : lines) {
    if (line->Style().renderedSize == common) continue;
    line->Style().size = common;
    line->SetText(line->GetText());
  }
}

}  // namespace

TWindow* OpenRouteHelpDialog() {
  auto* fader = new TWindowFader("effects/window_level_complete.xml", "effects/fade.xml");
  auto* message = new CModalTextMessage("effects/route_help.xml");
  message->Show(fader, "popup");
  TRect rect = message->GetRect();
  rect.top -= 60;
  rect.bottom -= 60;
  message->SetRect(rect);
  message->UpdateRect();
  const std::vector<const char*> lines = {"route1", "route2", "route3"};
  for (const char* key : lines) message->SetText(key, key);
  GiveLinesOneSize(message->GetAnimator(), lines);
  SetExclusiveWindow(fader);
  fader->Show();
  return fader;
}
