#include "engine/sound/sound.h"

#include <vector>

#include "engine/sound/sound_handle.h"

bool TSound::Load(const std::string& path, TTexturePool* pool) {
  SetOwnerPool(pool);
  SetName(path);
  Create();
  return true;
}

void TSound::Tick() {
  // Copied: nothing here should change the set, but a handle is cheap to skip safely.
  const std::vector<TSoundHandle*> handles(handles_.begin(), handles_.end());
  for (TSoundHandle* handle : handles) {
    if (handles_.count(handle)) handle->ReapplyVolume();
  }
}
