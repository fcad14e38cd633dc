#pragma once
// The script holder of tutorial stages and areas: one Lua state that runs the text as
// one chunk first and only then gets the stage's functions, so a script's top level
// sees none of them and its hooks see them all. An area's holder sets the global `myId`
// to the area's id before the text runs.

#include <optional>
#include <string>

#include "ui/script/script_holder.h"

class ITutorial;

template <>
class TMScript<ITutorial> : public IScript {
 public:
  TMScript(ITutorial* owner, const std::string* text, std::optional<std::string> areaId = std::nullopt);

  void Init() override;
  ITutorial* Owner() const { return owner_; }

 private:
  ITutorial* owner_;
  std::optional<std::string> areaId_;
  bool initialised_ = false;
};
