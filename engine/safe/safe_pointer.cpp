/*
 * Keeps a target's watchers listed at most once each, which is why Detach can stop after erasing a
 * single match.
 */
#include "engine/safe/safe_pointer.h"

#include <algorithm>

void TSafePointerList::Detach(ISafePointer* pointer) {
  auto it = std::find(pointers_.begin(), pointers_.end(), pointer);
  if (it != pointers_.end()) pointers_.erase(it);
}

void TSafePointerList::ClearAll() {
  std::vector<ISafePointer*> pointers;
  // Emptying the member first keeps this loop's iterators valid even if a Reset changes the list.
  pointers.swap(pointers_);
  for (ISafePointer* pointer : pointers) pointer->Reset();
}

bool TSafePointerList::Contains(const ISafePointer* pointer) const {
  return std::find(pointers_.begin(), pointers_.end(), pointer) != pointers_.end();
}

void AttachSafePointer(ISafePointer* pointer, TSafePointerList& list) {
  if (!list.Contains(pointer)) list.pointers_.push_back(pointer);
}
