#pragma once
// Makes a combinator handle drive a named handle of its animator.

#include <string>

#include "anim/models/common_handle.h"
#include "platform/runtime/log.h"

// The handle is looked up whatever its kind and bound only when it is of the
// combinator's own kind (a float combinator drives float handles, a vector one vector
// handles); a handle of another kind is logged and the binding stays empty: writing
// through it would put a value of the wrong size into that handle. True when bound.
template <class H>
bool BindNamedHandle(CCommonHandle<H>& combinator, const std::string& path) {
  CAnimator* owner = combinator.GetOwner();
  CHandle* found = owner ? owner->GetHandle(path) : nullptr;
  if (found && !CastByTag<H>(found))
    LogError("Combinator '%s': '%s' is a handle of another kind", combinator.GetName().c_str(), path.c_str());
  combinator.BindHandle(path);
  return CastByTag<H>(found) != nullptr;
}
