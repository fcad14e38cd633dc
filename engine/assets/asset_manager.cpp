#include "engine/assets/asset_manager.h"

#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/batch.h"
#include "engine/assets/texture.h"
#include "engine/assets/texture_pool.h"
#include "engine/xml/xml_node.h"
#include "platform/audio/audio.h"

namespace {

TAssetManager* g_manager = nullptr;
bool g_switching = false;

}  // namespace

TAssetManager* GetAssetManager() { return g_manager; }

// One manager at a time: a second one would take the global from the first, whose
// pools and audio device it never made, and leave it to dangle at shutdown.
void CreateAssetManager() {
  if (!g_manager) new TAssetManager;  // sets the global
}

void ShutdownAssetManager() { delete g_manager; }

void ReleaseUnusedAssets() {
  if (g_manager) g_manager->ReleaseUnusedAssets();
}

void ReleaseAllAssets() {
  if (g_manager) g_manager->ReleaseAllAssets();
}

void ReleaseRenderTextures() {
  if (g_manager) g_manager->ReleaseRenderTextures();
}

void RestoreAssets() {
  if (g_manager) g_manager->RestoreAssets();
}

void SetSwitching(bool switching) { g_switching = switching; }
bool IsSwitching() { return g_switching; }

TAssetManager::TAssetManager() {
  // The pools register themselves, so the global must be set while they are made.
  if (!g_manager) g_manager = this;
  AudioInit();  // a device that does not open leaves sounds silent
  renderPool_ = new TTexturePool;
  globalPool_ = new TTexturePool;
}

TAssetManager::~TAssetManager() {
  xmlDocuments_.clear();
  batches_.clear();
  namedTextures_.clear();
  while (!pools_.empty()) delete *pools_.begin();  // each unregisters itself
  renderPool_ = globalPool_ = nullptr;
  AudioFree();
  if (g_manager == this) g_manager = nullptr;
}

// ---- render textures ---------------------------------------------------------------

TSafePointer<TTexture*> TAssetManager::CreateTexture(const std::string& name, int width, int height, int kind) {
  if (width == 0 || height == 0) return {};
  if (name.empty()) {
    auto* texture = new TTexture(kind, width, height);
    renderPool_->Insert(texture->GetName(), texture);
    return TSafePointer<TTexture*>(texture);
  }
  auto entry = namedTextures_.find(name);
  if (entry != namedTextures_.end() && entry->second.IsSet()) {
    TTexture* old = entry->second.Get();
    if (old->GetWidth() == width && old->GetHeight() == height) return entry->second;
    // Another size: the name now stands for a new texture; every holder of the old
    // one loses it.
    if (TTexturePool* owner = old->GetOwnerPool()) owner->EraseAsset(old);
    delete old;  // nulls the entry's pointer without queueing the texture
    namedTextures_.erase(entry);
    entry = namedTextures_.end();
  }
  auto* texture = new TTexture(kind, width, height);
  texture->SetName(name);
  if (entry == namedTextures_.end()) {
    namedTextures_.emplace(name, TSafePointer<TTexture*>(texture));
  } else {
    entry->second = texture;
  }
  renderPool_->Insert(name, texture);
  return TSafePointer<TTexture*>(texture);
}

void TAssetManager::KeepTexture(const std::string& name) {
  if (namedTextures_.count(name)) return;
  namedTextures_.emplace(name, globalPool_->GetTexture(name));
}

// ---- atlases and XML documents -----------------------------------------------------

TBatch* TAssetManager::GetBatch(const std::string& folder) {
  if (TBatch* cached = FindBatch(folder)) return cached;
  // A page that does not load falls back to this same atlas: refused while loading, or
  // the load would recurse without end.
  if (!loadingBatches_.insert(folder).second) return nullptr;
  auto batch = std::make_unique<TBatch>();
  batch->pool = globalPool_;
  const bool loaded = batch->Load(folder);
  loadingBatches_.erase(folder);
  if (!loaded) return nullptr;
  TBatch* result = batch.get();
  batches_.emplace(folder, std::move(batch));
  return result;
}

TBatch* TAssetManager::FindBatch(const std::string& folder) const {
  auto it = batches_.find(folder);
  return it == batches_.end() ? nullptr : it->second.get();
}

TXmlNode* TAssetManager::GetXmlDocument(const std::string& path) {
  if (TXmlNode* cached = FindXmlDocument(path)) return cached;
  auto node = std::make_unique<TXmlNode>();
  TXmlNode::LoadXml(path, *node);  // a document that does not load stays an empty node
  TXmlNode* result = node.get();
  xmlDocuments_.emplace(path, std::move(node));
  return result;
}

TXmlNode* TAssetManager::FindXmlDocument(const std::string& path) const {
  auto it = xmlDocuments_.find(path);
  return it == xmlDocuments_.end() ? nullptr : it->second.get();
}

// ---- release -----------------------------------------------------------------------

void TAssetManager::QueueRelease(TAsset* asset) {
  if (!asset) return;
  const std::string& name = asset->GetName();
  // An asset of a pool waits for the next pass when anything is queued under its name
  // already; its pool still deletes it at the end.
  const auto queued = releaseQueue_.lower_bound({name, nullptr});
  if (asset->GetOwnerPool() && queued != releaseQueue_.end() && queued->first == name) return;
  // An asset of no pool is always queued: skipped, nothing would ever delete it.
  releaseQueue_.emplace(name, asset);
}

void TAssetManager::Dequeue(TAsset* asset) { releaseQueue_.erase({asset->GetName(), asset}); }

bool TAssetManager::IsQueued(const TAsset* asset) const {
  return releaseQueue_.count({asset->GetName(), const_cast<TAsset*>(asset)}) != 0;
}

void TAssetManager::FlushQueue(TTexturePool* skipPool) {
  std::set<std::pair<std::string, TAsset*>> queued;
  queued.swap(releaseQueue_);
  for (const auto& [name, asset] : queued) {
    if (skipPool && asset->GetOwnerPool() == skipPool) continue;  // its pool deletes it next
    if (asset->WatcherCount() != 0) continue;                     // pointed at again since
    if (TTexturePool* owner = asset->GetOwnerPool()) owner->EraseAsset(asset);
    delete asset;
  }
}

void TAssetManager::ReleaseUnusedAssets() {
  FlushQueue(nullptr);
  // A tick may make or drop pools; walk a copy of the register, since walking the set
  // itself would go on through an iterator the change made invalid.
  const std::vector<TTexturePool*> pools(pools_.begin(), pools_.end());
  for (TTexturePool* pool : pools) {
    if (pools_.count(pool)) pool->TickAll();
  }
}

void TAssetManager::ReleaseAllAssets() {
  FlushQueue(nullptr);
  for (TTexturePool* pool : pools_) {
    if (pool == renderPool_) {
      pool->DeleteAll();
    } else {
      pool->UnloadAll();
    }
  }
}

void TAssetManager::ReleaseRenderTextures() {
  FlushQueue(nullptr);
  renderPool_->DeleteAll();
}

void TAssetManager::RestoreAssets() {
  for (TTexturePool* pool : pools_) pool->CreateAll();
}

void TAssetManager::PauseAudio() {
  if (audioPaused_) return;
  AudioPause();
  audioPaused_ = true;
}

void TAssetManager::ResumeAudio() {
  if (!audioPaused_) return;
  audioPaused_ = false;
  AudioStart();
}

// ---- pools -------------------------------------------------------------------------

void TAssetManager::RegisterPool(TTexturePool* pool) { pools_.insert(pool); }

void TAssetManager::UnregisterPool(TTexturePool* pool) {
  if (!pools_.count(pool)) return;
  FlushQueue(pool);
  pools_.erase(pool);
}
