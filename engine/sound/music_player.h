#pragma once
// Least music player: only its lifetime. The full player replaces this file.

class CMusicPlayer {};

inline CMusicPlayer* g_musicPlayerStandIn = nullptr;

inline CMusicPlayer* GetMusicPlayer() { return g_musicPlayerStandIn; }
inline void CreateMusicPlayer() {
  if (!g_musicPlayerStandIn) g_musicPlayerStandIn = new CMusicPlayer();
}
inline void ShutdownMusicPlayer() {
  delete g_musicPlayerStandIn;
  g_musicPlayerStandIn = nullptr;
}
