#pragma once
// The global asset manager: the global and render-texture pools, the register of every
// pool, the XML document and atlas caches, named render textures, the per-frame
// release of assets nothing points at, and the audio device's pause state.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/safe/safe_pointer.h"

class TAsset;
class TBatch;
class TTexture;
class TTexturePool;
class TXmlNode;

class TAssetManager {
 public:
  TAssetManager();
  ~TAssetManager();
  TAssetManager(const TAssetManager&) = delete;
  TAssetManager& operator=(const TAssetManager&) = delete;

  TTexturePool* GetGlobalPool() const { return globalPool_; }
  TTexturePool* GetRenderTexturePool() const { return renderPool_; }

  // A render texture: kind 1 a render target, kind 2 a dynamic texture. With a name,
  // one texture stands for the name at a time: the same size returns it again, another
  // size replaces it under every holder. An empty name always makes a new one.
  TSafePointer<TTexture*> CreateTexture(const std::string& name, int width, int height, int kind);
  // Keeps the global pool's texture for the name loaded until shutdown.
  void KeepTexture(const std::string& name);

  // The folder's atlas ("locs/"), loaded on a miss; null when it does not load.
  TBatch* GetBatch(const std::string& folder);
  TBatch* FindBatch(const std::string& folder) const;

  // The parsed document under "assets/" + path, loaded on a miss (an empty node when
  // it does not load). The manager owns it.
  TXmlNode* GetXmlDocument(const std::string& path);
  TXmlNode* FindXmlDocument(const std::string& path) const;

  // Queues an asset whose last safe pointer left; the next release pass deletes it
  // unless it is pointed at again. Each asset is queued once.
  void QueueRelease(TAsset* asset);
  // Forgets a queued asset (it is being deleted by other means).
  void Dequeue(TAsset* asset);
  bool IsQueued(const TAsset* asset) const;

  void ReleaseUnusedAssets();
  void ReleaseAllAssets();
  // The render textures only (their users make them again); file pictures keep theirs.
  void ReleaseRenderTextures();
  void RestoreAssets();

  void PauseAudio();
  void ResumeAudio();
  bool IsAudioPaused() const { return audioPaused_; }

  // Pool register (pools call these themselves).
  void RegisterPool(TTexturePool* pool);
  void UnregisterPool(TTexturePool* pool);

 private:
  // Deletes the queued assets nothing points at (skipping those of `skipPool`), then
  // empties the queue.
  void FlushQueue(TTexturePool* skipPool);

  std::map<std::string, std::unique_ptr<TXmlNode>> xmlDocuments_;
  std::map<std::string, TSafePointer<TTexture*>> namedTextures_;
  std::map<std::string, std::unique_ptr<TBatch>> batches_;
  std::set<std::string> loadingBatches_;
  // In name order, one per name; assets of no pool are listed beside a namesake, as
  // nothing else would delete them.
  std::set<std::pair<std::string, TAsset*>> releaseQueue_;
  TTexturePool* renderPool_ = nullptr;
  TTexturePool* globalPool_ = nullptr;
  std::set<TTexturePool*> pools_;
  bool audioPaused_ = false;
};

// The global manager; null outside CreateAssetManager ... ShutdownAssetManager.
TAssetManager* GetAssetManager();
void CreateAssetManager();
// Drops the caches, deletes every pool (and so every asset), then the manager.
void ShutdownAssetManager();

// The frame loop's and the device reset's calls; harmless without a manager.
void ReleaseUnusedAssets();
void ReleaseAllAssets();
void ReleaseRenderTextures();
void RestoreAssets();

// Set while a screen switch or a loader runs; the game's input entry reads it.
void SetSwitching(bool switching);
bool IsSwitching();
