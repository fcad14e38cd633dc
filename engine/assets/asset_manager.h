#pragma once
// Least asset manager: the audio pause flag and the per-frame release the frame loop
// calls. The full manager (pools, textures, atlases, XML cache) replaces this file.

#include "platform/audio/audio.h"

class TAssetManager {
 public:
  TAssetManager() { AudioInit(); }
  ~TAssetManager() { AudioFree(); }
  TAssetManager(const TAssetManager&) = delete;
  TAssetManager& operator=(const TAssetManager&) = delete;

  void ReleaseUnusedAssets() {}
  void ReleaseAllAssets() {}
  void RestoreAssets() {}

  void PauseAudio() {
    if (audioPaused_) return;
    AudioPause();
    audioPaused_ = true;
  }
  void ResumeAudio() {
    if (!audioPaused_) return;
    audioPaused_ = false;
    AudioStart();
  }
  bool IsAudioPaused() const { return audioPaused_; }

 private:
  bool audioPaused_ = false;
};

inline TAssetManager* g_assetManagerStandIn = nullptr;
inline bool g_switchingStandIn = false;

inline TAssetManager* GetAssetManager() { return g_assetManagerStandIn; }
inline void CreateAssetManager() {
  if (!g_assetManagerStandIn) g_assetManagerStandIn = new TAssetManager();
}
inline void ShutdownAssetManager() {
  delete g_assetManagerStandIn;
  g_assetManagerStandIn = nullptr;
}
inline void ReleaseUnusedAssets() {
  if (g_assetManagerStandIn) g_assetManagerStandIn->ReleaseUnusedAssets();
}
inline void ReleaseAllAssets() {}
inline void RestoreAssets() {}
inline void SetSwitching(bool switching) { g_switchingStandIn = switching; }
inline bool IsSwitching() { return g_switchingStandIn; }
