#include "engine/app/engine_main.h"

#include <csignal>
#include <memory>

#include "engine/app/application.h"
#include "engine/app/engine_frame.h"
#include "engine/app/game_hooks.h"
#include "engine/app/quit.h"
#include "engine/app/window_layer.h"
#include "engine/app/window_proc.h"
#include "engine/assets/asset_manager.h"
#include "engine/math/logical_screen.h"
#include "engine/render/render_device.h"
#include "engine/settings/settings.h"
#include "engine/sound/music_player.h"
#include "engine/strings/string_table.h"
#include "engine/text/font_manager.h"
#include "engine/xml/refused_content.h"
#include "platform/fs/content_folder.h"
#include "platform/render/gpu_device.h"
#include "platform/runtime/frame_pacer.h"
#include "platform/runtime/log.h"
#include "platform/runtime/stop_signals.h"
#include "platform/window/display_info.h"
#include "platform/window/message_box.h"

namespace {

TWindowHandle g_mainWindow = nullptr;
TSettings* g_settings = nullptr;

// The framed window's outer size and where it goes: centred horizontally, a quarter of
// the spare height from the top.
TWindowPlacement FramedPlacement() {
  const TFrameMetrics frame = FrameMetrics();
  const TDisplayMode desktop = DesktopDisplayMode();
  const int outerWidth = kScreenWidth + 2 * frame.dialogFrameX;
  const int outerHeight = kScreenHeight + 2 * frame.dialogFrameY + frame.caption;
  TWindowPlacement placement;
  placement.x = static_cast<int>(static_cast<float>(desktop.width - outerWidth) / 2.0f);
  placement.y = static_cast<int>(static_cast<float>(desktop.height - outerHeight) / 4.0f);
  placement.width = kScreenWidth;
  placement.height = kScreenHeight;
  return placement;
}

TWindowPlacement FullscreenPlacement(int width, int height) {
  TWindowPlacement placement;
  placement.width = width;
  placement.height = height;
  placement.fullscreen = true;
  return placement;
}

void PlaceMainWindow(bool fullscreen, int32_t width, int32_t height) {
  PlacePlatformWindow(g_mainWindow, fullscreen ? FullscreenPlacement(width, height) : FramedPlacement());
  // Moves and presses made while the switch ran were aimed at the old picture; read
  // through the new size's letterbox they landed on other things. Keys stay (an
  // Alt+Enter pressed meanwhile still switches back), and so does a release whose press
  // came before the switch, so a drag begun then still ends.
  DiscardWaitingPointerPresses();
}

// Without a settings store (before start-up, after shutdown) the window is framed and
// nothing is stored: the store is never read through null.
bool SettingsSayFullscreen() { return g_settings && g_settings->IsFullscreen(); }

void StoreFullscreen(bool fullscreen) {
  if (g_settings) g_settings->SetInt("fullscreen", fullscreen ? 1 : 0, "default");
}

}  // namespace

TWindowHandle GetMainWindow() { return g_mainWindow; }
TSettings* GetSettingsStore() { return g_settings; }

TSettings* ReplaceSettingsStore(TSettings* store) {
  TSettings* previous = g_settings;
  g_settings = store;
  return previous;
}

void InitEngine() {
  // Refusals are told once a run: a new run in the same process (tests) starts told of none.
  ResetRefusedContent();
  SetApplication(new TApplication());
  CreateAssetManager();
  CreateMusicPlayer();
  SetRenderDevice(new TRenderDevice());
  g_settings = new TSettings();
  CreateFontManager();
  g_fontManager->LoadFonts();

  TRenderDeviceHooks hooks;
  hooks.isFullscreen = SettingsSayFullscreen;
  hooks.storeFullscreen = StoreFullscreen;
  // The GL context outlives the window's change between full screen and a window (and
  // this engine's device reset): file pictures keep their textures, and only the render
  // textures go, as their users expect. Unloading every picture, as a device that loses
  // its memory must, made the reset decode all of them again from their files, seconds
  // in which the window kept its old picture at its old size.
  hooks.releaseAllAssets = ReleaseRenderTextures;
  hooks.restoreAssets = RestoreAssets;
  hooks.placeMainWindow = PlaceMainWindow;
  InstallRenderDeviceHooks(hooks);

  WindowLayerInit();
}

namespace {

// Everything after the windows, in ShutdownEngine's order.
void ShutdownServices() {
  DestroyFontManager();
  delete g_settings;
  g_settings = nullptr;
  ShutdownMusicPlayer();
  ShutdownAssetManager();
  if (TRenderDevice* device = GetRenderDevice()) device->Destroy();
  SetRenderDevice(nullptr);
}

}  // namespace

void ShutdownEngine() {
  WindowLayerShutdown();
  ShutdownServices();
}

bool CreateMainWindow(TApplication* application) {
  auto table = std::make_unique<TStringTable>();
  table->LoadStrings();
  application->SetStringTable(std::move(table));

  TTextStyle style;
  style.colour = 0xFF000000;
  style.font = "Calibri";
  style.size = 20;
  style.verticalAlign = 1;
  style.horizontalAlign = 0;
  style.wrap = 1;
  style.autoSize = 0;
  if (g_fontManager) g_fontManager->AddTextStyle("default", style);  // no registry: nothing read through null

  bool windowed = !SettingsSayFullscreen();
  const std::string title = application->GetStringTable()->GetString("gamename");
  TRenderDevice* device = GetRenderDevice();
  ChooseDisplayMode(device);
  if (windowed && !IsDesktopLargerThanWindow()) {
    StoreFullscreen(true);
    windowed = false;
    // The letterbox was computed for the windowed screen: kept, it would map the
    // pointer and the picture to the wrong place on the full screen.
    UpdateViewport(device);
  }

  const TWindowPlacement placement =
      windowed ? FramedPlacement()
               : FullscreenPlacement(static_cast<int>(g_fullscreenSize.x), static_cast<int>(g_fullscreenSize.y));
  g_mainWindow = CreatePlatformWindow(title, placement, WndProc);
  if (!g_mainWindow) {
    ShowMessageBox(title, "The game window could not be created.");
    return false;
  }
  if (windowed) ShowPlatformWindow(g_mainWindow);  // a framed window shows once placed
  if (StopSignalReceived()) return false;
  // Answered false rather than going on: the first frame would draw through a device
  // that was never made, and start-up would report success.
  if (!CreateDevice(device)) {
    ShowMessageBox(title, "The graphics device could not be started (OpenGL 3.3 is needed).");
    return false;
  }
  CallPreloadMenuResources();
  ShowPlatformWindow(g_mainWindow);
  return true;
}

bool DestroyMainWindow() {
  if (g_mainWindow) DestroyPlatformWindow(g_mainWindow);
  g_mainWindow = nullptr;
  // Freed rather than only forgotten, so that the record does not leak at exit.
  delete GetApplication();
  SetApplication(nullptr);
  return true;
}

TFramePacer MainWindowFramePacer() {
  TFramePacer pacer;
  const bool vsync = GpuSwapWaitsForDisplay();
  pacer.Configure(PlatformWindowRefreshRate(g_mainWindow), vsync);
  LogInfo("Frames: at most one every %lld microseconds%s", static_cast<long long>(pacer.PeriodUs()),
          vsync ? ", behind vsync" : "");
  return pacer;
}

namespace {

void LogStopping(int signal) { LogInfo("Stopping on %s", signal == SIGINT ? "SIGINT" : "SIGTERM"); }

void LogStopDuringStartUp() {
  if (const int signal = StopSignalReceived()) LogStopping(signal);
}

}  // namespace

TLoopStep StepMessageLoop(TFramePacer& pacer) {
  if (const int signal = StopSignalReceived()) {
    LogStopping(signal);
    if (WindowLayerRunning()) ShutdownEngineAndNotifyGame();
    return TLoopStep::Quit;
  }
  TMessage message;
  if (PeekWindowMessage(&message)) {
    if (message.message == WM_QUIT) return TLoopStep::Quit;
    DispatchWindowMessage(g_mainWindow, message);
    return TLoopStep::Message;
  }
  const bool running = WindowLayerRunning();
  if (running) RunEngineFrame();
  pacer.WaitForNextFrame();
  return running ? TLoopStep::Frame : TLoopStep::Idle;
}

bool StartProgram() {
  if (!EnterContentFolder()) {
    ShowMessageBox("Kestrivon 2", "The game's content (its \"assets\" folder) was not found. Please reinstall the game.");
    return false;
  }
  if (!InitPlatformVideo()) return false;
  InitEngine();
  CallSetDefaultSettings();
  // A stop request during the start-up load ends it at its next step (the window's
  // creation, the graphics device's, the menu's resources); the program then quits in
  // order without a first frame.
  if (StopSignalReceived() || !CreateMainWindow(GetApplication())) {
    LogStopDuringStartUp();
    ShutdownEngine();
    DestroyMainWindow();
    ShutdownPlatformVideo();
    return false;
  }
  return true;
}

void EndProgram() {
  // A quit that did not come through QuitApplication (the window destroyed) may leave
  // services alive: without this they would leak at exit and the settings go unsaved.
  if (GetRenderDevice() || g_settings) ShutdownEngine();
  DestroyMainWindow();
  ShutdownPlatformVideo();
}

int WinMain() {
  InstallStopSignalHandlers();
  LogInfo("Start-up: loading");
  // A start-up that failed (no window, no device) exits with 1: answering 0 would report
  // the failure as a success to whatever started the game.
  if (!StartProgram()) return StopSignalReceived() ? 0 : 1;
  TFramePacer pacer = MainWindowFramePacer();
  while (StepMessageLoop(pacer) != TLoopStep::Quit) {
  }
  EndProgram();
  return 0;
}
