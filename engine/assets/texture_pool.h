#pragma once
// A cache from file path to one shared asset. The pool owns its assets and hands out
// safe pointers to them; the asset manager deletes those nothing points at any more.

#include <map>
#include <memory>
#include <string>

#include "engine/safe/safe_pointer.h"
#include "engine/sound/sound.h"

class TAsset;
class TTexture;

class TTexturePool {
 public:
  // Registers with the asset manager, which must exist.
  TTexturePool();
  // Unregisters, then deletes every cached asset.
  ~TTexturePool();
  TTexturePool(const TTexturePool&) = delete;
  TTexturePool& operator=(const TTexturePool&) = delete;

  // The texture for a name (see engine/assets/asset_path.h for how names become
  // paths): the cached one, a newly loaded one, or an atlas item of the name's folder
  // (its rectangle in `aux`). Empty when nothing is found.
  TSafePointer<TTexture*> GetTexture(const std::string& name);

  // A new play handle, with a stream of its own, on the sound cached under the name's
  // path (cached on the first request; ".ogg" and "assets/" are added as for every
  // sound). The caller owns it. Null only when the name is refused.
  std::unique_ptr<TSoundHandle> GetSound(const std::string& name);

  // The cached asset under a key, or null.
  TAsset* Find(const std::string& key) const;
  // Caches the asset under the key and makes this pool its owner; false (and nothing
  // changes) when the key is taken.
  bool Insert(const std::string& key, TAsset* asset);
  // Removes the entry under the key, if any; the asset is not deleted.
  void Erase(const std::string& key);
  // Removes the asset's own entry (the one under its name, when it is that asset).
  void EraseAsset(TAsset* asset);

  void TickAll();
  void CreateAll();  // textures only
  void UnloadAll();  // textures only
  void DeleteAll();

  size_t Size() const { return cache_.size(); }

 private:
  std::map<std::string, TAsset*> cache_;
};
