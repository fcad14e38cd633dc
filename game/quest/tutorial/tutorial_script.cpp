/*
 * Builds the Lua state while the holder is constructed, so hooks can be called as soon as it
 * exists; calling Init again changes nothing.
 */
#include "game/quest/tutorial/tutorial_script.h"

#include "game/quest/tutorial/tutorial.h"

TMScript<ITutorial>::TMScript(ITutorial* owner, const std::string* text, std::string name)
    : IScript(text), owner_(owner), name_(std::move(name)) {
  Init();
}

void TMScript<ITutorial>::Init() {
  if (initialised_) return;
  pool_ = std::make_unique<TScriptPool>(1, name_);
  pool_->Load(text_ ? *text_ : std::string());
  if (owner_) owner_->RegisterScriptFunctions(*pool_);
  initialised_ = true;
}
