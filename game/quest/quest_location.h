#pragma once
// The map location that opened a quest window. The map keeps its locations; the quest
// only points at its owner and learns that it has gone through a safe pointer.

#include "engine/safe/safe_pointer.h"

class IQuestLocation {
 public:
  virtual ~IQuestLocation() = default;
  TSafePointerInterface<IQuestLocation*>& SafePointers() { return watchers_; }

 private:
  TSafePointerInterface<IQuestLocation*> watchers_;
};
