#include "engine/sound/play_sound.h"

#include "engine/assets/asset_manager.h"
#include "engine/assets/texture_pool.h"

std::unique_ptr<TSoundHandle> PlayOneShotSound(const std::string& name) {
  TAssetManager* manager = GetAssetManager();
  if (!manager) return nullptr;  // before start-up or after shutdown: no pool to ask
  std::unique_ptr<TSoundHandle> handle = manager->GetGlobalPool()->GetSound(name);
  if (handle) handle->Play();
  return handle;
}
