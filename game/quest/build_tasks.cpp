#include "game/quest/build_tasks.h"

namespace {

TBuildTasksLookup& Lookup() {
  static TBuildTasksLookup lookup;
  return lookup;
}

}  // namespace

// Until the task manager installs its lookup, no build view has a task list the build
// can ask.
IBuildTasks* BuildTasksOf(CView* view) { return view && Lookup() ? Lookup()(view) : nullptr; }

void SetBuildTasksLookup(TBuildTasksLookup lookup) { Lookup() = std::move(lookup); }
