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
  if (TAssetManager* manager = GetAssetManager()) manager->Dequeue(this);
}
