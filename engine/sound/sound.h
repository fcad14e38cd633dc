#pragma once
// A sound: the cached asset of one OGG file. It opens nothing itself; every request
// for it makes a play handle (engine/sound/sound_handle.h) with a stream of its own,
// so one file can play several times at once.

#include <set>
#include <string>

#include "engine/assets/asset.h"

class TSound;
// The play handle; defined in engine/sound/sound_handle.h.
template <>
class TSafePointer<TSound*>;
using TSoundHandle = TSafePointer<TSound*>;

class TSound : public TAsset {
 public:
  KV_CLASS_TAG(TSound, TAsset)

  // Records the path as the name and the owner pool; always succeeds (a file that
  // does not exist is found out when a handle opens its stream).
  bool Load(const std::string& path, TTexturePool* pool) override;
  void Create() override {}
  void Unload() override {}
  // Every frame: each live handle takes up the current volume settings.
  void Tick() override;

  void AddHandle(TSoundHandle* handle) { handles_.insert(handle); }
  void RemoveHandle(TSoundHandle* handle) { handles_.erase(handle); }
  const std::set<TSoundHandle*>& Handles() const { return handles_; }

 private:
  std::set<TSoundHandle*> handles_;  // listed only; the sound never releases them
};
