#include "game/quest/quest_closers.h"

#include <algorithm>

#include "engine/app/engine_main.h"
#include "engine/settings/settings.h"
#include "ui/window_manager.h"

namespace {

// A listed window goes through the manager's deferred deletion; any other is taken out
// of its parent and deleted now.
void DisposeWindow(TWindow* window) {
  const std::vector<TWindow*>& listed = TopLevelWindows();
  if (std::find(listed.begin(), listed.end(), window) != listed.end()) {
    CloseWindow(window);
    return;
  }
  if (TWindow* parent = window->GetParent()) parent->RemoveChild(window);
  delete window;
}

}  // namespace

bool SettleLeftQuest(CQuest* quest) {
  if (!quest || CastByTag<CBuild>(quest)) return false;
  if (TSettings* settings = GetSettingsStore()) settings->SetUserString(quest->GetName() + "_save", "deleted");
  DisposeWindow(quest);
  return true;
}
