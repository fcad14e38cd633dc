#pragma once
// The map location that opened a quest window. The map keeps its locations; the quest
// only points at its owner and learns that it has gone through a safe pointer.

#include <string>

#include "engine/safe/safe_pointer.h"

class IQuestLocation {
 public:
  virtual ~IQuestLocation() = default;
  // The location's key everywhere (progress, saved values, script).
  virtual const std::string& GetName() const = 0;
  TSafePointerInterface<IQuestLocation*>& SafePointers() { return watchers_; }

 private:
  TSafePointerInterface<IQuestLocation*> watchers_;
};
