#include "engine/assets/texture_pool.h"

#include "engine/assets/asset_manager.h"
#include "engine/assets/asset_path.h"
#include "engine/assets/batch.h"
#include "engine/assets/texture.h"
#include "engine/sound/sound_handle.h"
#include "platform/runtime/log.h"

TTexturePool::TTexturePool() {
  if (TAssetManager* manager = GetAssetManager()) {
    manager->RegisterPool(this);
  } else {
    // Unregistered: no manager would ever flush it, and it must not name one that is not there.
    LogError("A texture pool was made before the asset manager");
  }
}

TTexturePool::~TTexturePool() {
  if (TAssetManager* manager = GetAssetManager()) manager->UnregisterPool(this);
  DeleteAll();
}

TSafePointer<TTexture*> TTexturePool::GetTexture(const std::string& name) {
  const std::string path = TexturePathFor(name);
  // A name from content that climbs out of the game's folder would read any file on disk.
  if (path.empty()) {
    LogError("Texture name \"%s\" leaves its folder; refused", name.c_str());
    return {};
  }
  // A sound cached under the same path is no texture: the answer is empty rather than a
  // texture pointer to a sound.
  if (TAsset* cached = Find(path)) return TSafePointer<TTexture*>(CastByTag<TTexture>(cached));

  if (ExtensionAfterFirstDot(path) != "apng") {
    auto* texture = new TTexture;
    if (texture->Load(path, this)) {
      // A texture found under another name ("jpg") whose name is already cached stays
      // out of the cache, owned by nobody, until its last pointer goes.
      if (!Insert(texture->GetName(), texture)) texture->SetOwnerPool(nullptr);
      return TSafePointer<TTexture*>(texture);
    }
    delete texture;
  }

  // Atlas fall-back: the item named like the file, in its folder's atlas.
  const std::string relative = TextureNameWithExtension(name);
  const size_t slash = relative.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : relative.substr(0, slash + 1);
  const std::string file = slash == std::string::npos ? relative : relative.substr(slash + 1);
  const std::string id = file.substr(0, file.find('.'));
  TAssetManager* manager = GetAssetManager();
  TBatch* batch = manager ? manager->GetBatch(folder) : nullptr;
  TBatchItem* item = batch ? batch->FindItem(id) : nullptr;
  if (!item) return {};
  TSafePointer<TTexture*> result(*item);
  SetAtlasRect(result, &item->rect);
  return result;
}

std::unique_ptr<TSoundHandle> TTexturePool::GetSound(const std::string& name) {
  const std::string path = SoundPathFor(name);
  // A name from content that climbs out of the game's folder would read any file on disk.
  if (path.empty()) {
    LogError("Sound name \"%s\" leaves its folder; refused", name.c_str());
    return nullptr;
  }
  // A texture cached under the same path is no sound: the handle gets a sound of its
  // own, left out of the cache (the name is taken), rather than a texture.
  auto* sound = CastByTag<TSound>(Find(path));
  if (!sound) {
    // Loading a sound only records its path; the file is opened by each handle.
    sound = new TSound;
    sound->Load(path, this);
    if (!Insert(path, sound)) sound->SetOwnerPool(nullptr);
  }
  return std::make_unique<TSoundHandle>(sound);
}

TAsset* TTexturePool::Find(const std::string& key) const {
  auto it = cache_.find(key);
  return it == cache_.end() ? nullptr : it->second;
}

bool TTexturePool::Insert(const std::string& key, TAsset* asset) {
  if (!cache_.emplace(key, asset).second) return false;
  asset->SetOwnerPool(this);
  return true;
}

void TTexturePool::Erase(const std::string& key) { cache_.erase(key); }

// Only the asset's own entry goes: a namesake cached under the same name since stays,
// or it would be erased from the cache while still in use.
void TTexturePool::EraseAsset(TAsset* asset) {
  auto it = cache_.find(asset->GetName());
  if (it != cache_.end() && it->second == asset) cache_.erase(it);
}

void TTexturePool::TickAll() {
  for (auto& [key, asset] : cache_) asset->Tick();
}

void TTexturePool::CreateAll() {
  for (auto& [key, asset] : cache_) {
    if (asset->IsKindOf(TTexture::ClassTag())) asset->Create();
  }
}

void TTexturePool::UnloadAll() {
  for (auto& [key, asset] : cache_) {
    if (asset->IsKindOf(TTexture::ClassTag())) asset->Unload();
  }
}

void TTexturePool::DeleteAll() {
  std::map<std::string, TAsset*> doomed;
  doomed.swap(cache_);
  for (auto& [key, asset] : doomed) delete asset;
}
