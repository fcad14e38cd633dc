#pragma once
// The script holder of tutorial stages and areas: one Lua state that runs the text as
// one chunk first and only then gets the stage's functions, so a script's top level
// sees none of them and its hooks see them all.

#include <string>

#include "ui/script/script_holder.h"

class ITutorial;

template <>
class TMScript<ITutorial> : public IScript {
 public:
  // The name only tells the script's errors apart in the log.
  TMScript(ITutorial* owner, const std::string* text, std::string name = "tutorial");

  void Init() override;
  ITutorial* Owner() const { return owner_; }

 private:
  ITutorial* owner_;
  std::string name_;
  bool initialised_ = false;
};
