/*
 * Names a sound without opening its file, and passes volume changes to its handles.
 */
#include "engine/sound/sound.h"

#include "engine/sound/sound_handle.h"

bool TSound::Load(const std::string& path, TTexturePool* pool) {
  SetOwnerPool(pool);
  SetName(path);
  Create();
  return true;
}

void TSound::Tick() {
  for (TSoundHandle* handle : handles_) handle->ReapplyVolume();
}
