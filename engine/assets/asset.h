#pragma once
// Cached assets: the common base of textures and sounds.
//
// An asset knows the safe pointers that point at it. When the last one leaves, the
// asset is queued with the asset manager and deleted by the next release pass unless
// someone points at it again before then.

#include <cstdint>
#include <string>

#include "engine/safe/safe_pointer.h"
#include "engine/util/class_tag.h"

class TAsset;
class TTexturePool;

// The watcher list of an asset: an emptied list queues the asset for release.
class TSafeAssetInterface : public TSafePointerInterface<TAsset*> {
 public:
  explicit TSafeAssetInterface(TAsset* asset) : asset_(asset) {}
  void Detach(ISafePointer* pointer) override;

 private:
  TAsset* asset_;
};

class TAsset {
 public:
  KV_CLASS_TAG_ROOT(TAsset)

  // Flag bits. The low bit belongs to textures (the device texture is held).
  static constexpr uint32_t kHoldsDeviceResource = 1;

  TAsset() = default;
  // Leaves the release queue, then nulls every safe pointer before anything else goes.
  virtual ~TAsset();
  TAsset(const TAsset&) = delete;
  TAsset& operator=(const TAsset&) = delete;

  // Per-frame hook, after the release pass.
  virtual void Tick() {}
  // Loads from a file; on success the name is set and the owner is the pool.
  virtual bool Load(const std::string& path, TTexturePool* pool) = 0;
  // Creates and releases the device resource.
  virtual void Create() = 0;
  virtual void Unload() = 0;

  // A copy: it stays valid after the asset is released.
  std::string GetName() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  TTexturePool* GetOwnerPool() const { return owner_; }
  void SetOwnerPool(TTexturePool* pool) { owner_ = pool; }
  uint32_t GetFlags() const { return flags_; }
  // Number of safe pointers that point at the asset.
  size_t WatcherCount() const { return watchers_.Count(); }

  TSafePointerList& SafePointers() { return watchers_; }

 protected:
  uint32_t flags_ = 0;

 private:
  std::string name_;
  TTexturePool* owner_ = nullptr;
  TSafeAssetInterface watchers_{this};  // last member: destroyed first
};
