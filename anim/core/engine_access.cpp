/*
 * Both lookups ask for the asset manager anew on each call and give null while there is none.
 */
#include "anim/core/engine_access.h"

#include "engine/assets/asset_manager.h"

TTexturePool* GlobalTexturePool() {
  TAssetManager* manager = GetAssetManager();
  return manager != nullptr ? manager->GetGlobalPool() : nullptr;
}

TXmlNode* GetXmlDocument(const std::string& fileName) {
  TAssetManager* manager = GetAssetManager();
  return manager != nullptr ? manager->GetXmlDocument(fileName) : nullptr;
}
