#pragma once
// The engine's calls into the game (start-up routines and input entry). The game
// installs them before the engine starts; missing entries do nothing.

struct TInputEvent;

struct TGameHooks {
  void (*setDefaultSettings)() = nullptr;
  void (*preloadMenuResources)() = nullptr;
  void (*handleInputEvent)(TInputEvent* event) = nullptr;
};

void InstallGameHooks(const TGameHooks& hooks);
const TGameHooks& GameHooks();

void CallSetDefaultSettings();
void CallPreloadMenuResources();
void CallHandleInputEvent(TInputEvent* event);
