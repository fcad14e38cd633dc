#include "engine/assets/asset.h"

#include "engine/assets/asset_manager.h"

void TSafeAssetInterface::Detach(ISafePointer* pointer) {
  const size_t before = Count();
  TSafePointerList::Detach(pointer);
  if (before != 0 && Count() == 0) {
    if (TAssetManager* manager = GetAssetManager()) manager->QueueRelease(asset_);
  }
}

TAsset::~TAsset() {
  // An asset deleted while queued (with its pool, or as a named render texture made
  // again at another size) leaves the queue: the release pass would delete it again.
  if (TAssetManager* manager = GetAssetManager()) manager->Dequeue(this);
}
