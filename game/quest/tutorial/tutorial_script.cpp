#include "game/quest/tutorial/tutorial_script.h"

#include "game/quest/tutorial/tutorial.h"

TMScript<ITutorial>::TMScript(ITutorial* owner, const std::string* text, std::optional<std::string> areaId)
    : IScript(text), owner_(owner), areaId_(std::move(areaId)) {
  Init();
}

void TMScript<ITutorial>::Init() {
  if (initialised_) return;
  pool_ = std::make_unique<TScriptPool>(1, areaId_ ? "tutorial area " + *areaId_ : std::string("tutorial"));
  if (areaId_) pool_->SetGlobal("myId", *areaId_);
  pool_->Load(text_ ? *text_ : std::string());
  if (owner_) owner_->RegisterScriptFunctions(*pool_);
  initialised_ = true;
}
