// Each screen the player meets drawn whole through the started engine's frame and the
// real device, windowed (1024×768) and full screen (1280×1024, the logical screen scaled
// with bars above and below): the city map, a busy cooking day at Joe's, the uncle's
// house and Joe's build room, each as it is played: its welcome (and the map's tutorial
// question) answered as a player answers them. Each frame is timed together with the
// floor of the same run, one opaque full-screen textured quad presented the same way,
// and the pixels the frame sends to the rasterizer are counted against the window's
// pixels (all of them, and those sent with blending).
//
// Run under an X server of at least 1280×1024 (Xvfb :N -screen 0 1280x1024x24) in a
// Release build; the full-screen runs are skipped on a smaller display.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/bench_device.h"
#include "bench/bench_times.h"
#include "bench/busy_day.h"
#include "engine/app/application.h"
#include "engine/app/engine_frame.h"
#include "engine/app/engine_main.h"
#include "engine/settings/settings.h"
#include "game/level/game.h"
#include "game/level/place.h"
#include "game/quest/build.h"
#include "game/screens/dialogs/popup.h"
#include "game/screens/map/game_map.h"
#include "game/screens/menus/menu_resources.h"
#include "game/screens/menus/start_up.h"
#include "platform/render/gpu_texture.h"
#include "platform/runtime/frame_step.h"
#include "platform/window/display_info.h"
#include "tests/support/game/screen_input.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

namespace {

constexpr int kFrameStepMs = 16;

struct TMode {
  const char* name;
  int width, height;
  bool full;
};
constexpr TMode kModes[] = {{"windowed", 1024, 768, false}, {"full", 1280, 1024, true}};

std::filesystem::path g_dataDir;
std::map<std::string, double> g_pixelsPerScreen;  // run name → pixels sent / window pixels
std::map<std::string, double> g_blendedPerScreen;  // run name → pixels sent blended / window pixels

bool DisplayHolds(const TMode& mode) {
  const TDisplayMode desktop = DesktopDisplayMode();
  return desktop.width >= mode.width && desktop.height >= mode.height;
}

// The engine started as the program starts it, with one screen hook (as the tests' start
// does), the data in a folder of the benchmark's own.
bool StartEngine(const TMode& mode, const char* hook, const char* value) {
  for (const char* name : {"KV_START_DAY", "KV_OPEN_LOCATION", "KV_OPEN_MAP"}) unsetenv(name);
  if (hook) setenv(hook, value, 1);
  std::filesystem::remove_all(g_dataDir);
  std::filesystem::create_directories(g_dataDir);
  setenv("KV_DATA_DIR", g_dataDir.c_str(), 1);
  SetFixedFrameStepMs(kFrameStepMs);
  TDisplayMode desktop, window;
  desktop.width = mode.width;
  desktop.height = mode.height;
  window.width = mode.full ? mode.width : 1024;
  window.height = mode.full ? mode.height : 768;
  SetDisplayOverride(desktop, {window});
  InstallWindowManagerLayer();
  InstallMapGameHooks();
  SetForegroundOverride(1);
  InitEngine();
  SetDefaultSettings();
  TSettings* settings = GetSettingsStore();
  settings->SetInt("fullscreen", mode.full ? 1 : 0, "default");
  // A returning player: no welcomes over the map or the restaurant.
  settings->SetUserString("brooklin_map_visted", "true");
  settings->SetUserString("joe_visted", "1");
  if (!CreateMainWindow(GetApplication())) return false;
  FinishMenuResources();
  SDL_GL_SetSwapInterval(0);
  return true;
}

void StopEngine() {
  SetFixedFrameStepMs(-1);
  ShutdownEngine();
  DestroyMainWindow();
  ClearDisplayOverride();
  ClearWindowMessages();
}

void RunFrames(int count) {
  for (int i = 0; i < count; ++i) RunEngineFrame();
}

template <class Done>
bool RunFramesUntil(Done done, int most = 2000) {
  for (int i = 0; i < most && !done(); ++i) RunEngineFrame();
  return done();
}

// The popup of the top fader while it shows or is shown (a hiding fader holds the one
// just answered).
TWindow* ShowingPopup() {
  auto* fader = CastByTag<TWindowFader>(GetTopFader());
  if (!fader || fader->IsFinished() || fader->IsHideRequested() ||
      fader->GetAnimator().GetCurrentAnimationName() == "hide")
    return nullptr;
  if (TWindow* wrapped = fader->FindWindow("popup")) return wrapped;
  return fader->FindChild("popup");
}

// Waits for a popup, lets it settle, and answers it as a player does: a key, or with key
// 0 a click. False when none came or it stayed.
bool Dismiss(int32_t key) {
  if (!RunFramesUntil([] { return ShowingPopup() != nullptr; })) return false;
  TSafePointer<TWindow*> popup(ShowingPopup());
  RunFramesUntil([&popup] {
    auto* live = dynamic_cast<CPopup*>(popup.Get());
    return popup.IsNull() || !live || live->IsStarted() || !live->GetAnimator().GetAnimation("start");
  });
  RunFrames(600 / kFrameStepMs);
  RunFramesUntil([&popup] {
    auto* fader = CastByTag<TWindowFader>(GetTopFader());
    return popup.IsNull() || (fader && fader->FindChild("popup") == popup.Get());
  });
  if (key) {
    screen_input::Key(key);
  } else {
    screen_input::Click(100, 700);
  }
  return RunFramesUntil([&popup] { return popup.IsNull(); });
}

bool NoFader() {
  return RunFramesUntil([] { return !GetTopFader(); });
}

constexpr int32_t kEscape = 27;

// The map's welcome clicked away and its tutorial question declined.
bool AnswerTheMapsWelcome() { return Dismiss(0) && Dismiss(kEscape) && NoFader(); }

double WindowPixels() {
  int32_t width = 0, height = 0;
  GpuBackBufferSize(&width, &height);
  return double(width) * height;
}

// Times `frame`, and counts the pixels of one frame of it.
template <class Frame>
void TimeFrames(benchmark::State& state, const char* screen, Frame frame) {
  const std::string run = std::string(screen) + "/full:" + std::to_string(state.range(0));
  for (int i = 0; i < 10; ++i) frame();
  GpuCountPixels(true);
  frame();
  GpuCountPixels(false);
  const double overdraw = GpuPixelsSent() / WindowPixels();
  const double blended = GpuPixelsBlended() / WindowPixels();
  for (auto _ : state) frame();
  state.counters["pixels_per_screen"] = overdraw;
  state.counters["blended_per_screen"] = blended;
  g_pixelsPerScreen[run] = overdraw;
  g_blendedPerScreen[run] = blended;
}

void EngineFrameAndWait() {
  RunEngineFrame();
  WaitForGpu();
}

// ---- the floor ---------------------------------------------------------------------

void BM_Floor(benchmark::State& state) {
  const TMode& mode = kModes[state.range(0)];
  if (!DisplayHolds(mode)) return state.SkipWithError("the display is smaller than the mode");
  if (!StartEngine(mode, "KV_OPEN_LOCATION", "uncle")) return state.SkipWithError("no engine");
  TRenderDevice* device = GetRenderDevice();
  int32_t width = 0, height = 0;
  GpuBackBufferSize(&width, &height);
  std::vector<uint32_t> texels(size_t(width) * height);
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  TGpuTexture* texture = GpuCreateTexture(width, height, TGpuTextureFormat::kArgb, false, texels.data());
  TVertexBuffer quad;
  device->CreateVertexBuffer(4, &quad);
  const float w = float(width), h = float(height);
  const float corners[4][4] = {{0, 0, 0, 0}, {w, 0, 1, 0}, {0, h, 0, 1}, {w, h, 1, 1}};
  for (int i = 0; i < 4; ++i) {
    TVertex& v = quad.vertices[i];
    v.x = corners[i][0];
    v.y = corners[i][1];
    v.z = 0.0f;
    v.colour = 0xFFFFFFFFu;
    v.u = corners[i][2];
    v.v = corners[i][3];
  }
  auto frame = [&] {
    device->Present();
    device->Clear(0xFF000000u);
    TMatrix4 view;
    view.Translate(-0.5f, -0.5f);
    device->SetTransforms(TMatrix4(), OrthoProjection(w, h), view);
    device->SetClipRect(TQuad(0.0f, 0.0f, w, h));
    device->SetBlendMode(0);
    device->SetFilterMode(mode.full ? 1 : 0);
    GpuBindTexture(texture);
    device->DrawVertexBuffer(&quad, kTriangleStrip, 0, 2);
    WaitForGpu();
  };
  TimeFrames(state, "BM_Floor", frame);
  device->ReleaseVertexBuffer(&quad);
  GpuDeleteTexture(texture);
  StopEngine();
}

// ---- the screens -------------------------------------------------------------------

void BM_Map(benchmark::State& state) {
  const TMode& mode = kModes[state.range(0)];
  if (!DisplayHolds(mode)) return state.SkipWithError("the display is smaller than the mode");
  if (!StartEngine(mode, "KV_OPEN_MAP", "brooklin")) return state.SkipWithError("no engine");
  RunFramesUntil([] { return CastByTag<CGameMap>(GetTopWindow()) && !GetSwitchingFlag(); });
  if (!AnswerTheMapsWelcome()) {
    StopEngine();
    return state.SkipWithError("the map's welcome stayed");
  }
  RunFrames(120);
  TimeFrames(state, "BM_Map", EngineFrameAndWait);
  StopEngine();
}

using bench_busy_day::KeepBusy;

void BM_CookingDay(benchmark::State& state) {
  const TMode& mode = kModes[state.range(0)];
  if (!DisplayHolds(mode)) return state.SkipWithError("the display is smaller than the mode");
  if (!StartEngine(mode, "KV_START_DAY", "joe")) return state.SkipWithError("no engine");
  RunFramesUntil([] { return CastByTag<CGame>(GetTopWindow()) && !GetSwitchingFlag(); });
  auto* game = CastByTag<CGame>(GetTopWindow());
  if (!game) {
    StopEngine();
    return state.SkipWithError("no day opened");
  }
  game->GetOrderManager().RefillOrders();
  RunFramesUntil([game] { return game->GetOrderManager().CountBusyCells() >= 3; }, 600);
  CPlace* coinPlace = game->FindPlace("coin_left");
  if (!coinPlace || !coinPlace->GetIngredient()) {
    StopEngine();
    return state.SkipWithError("Joe's day has no coin");
  }
  CIngridient& coin = *coinPlace->GetIngredient();
  TimeFrames(state, "BM_CookingDay", [&] {
    KeepBusy(*game, coin);
    EngineFrameAndWait();
  });
  state.counters["busy_cells"] = float(game->GetOrderManager().CountBusyCells());
  StopEngine();
}

void BM_Quest(benchmark::State& state) {
  const TMode& mode = kModes[state.range(0)];
  if (!DisplayHolds(mode)) return state.SkipWithError("the display is smaller than the mode");
  if (!StartEngine(mode, "KV_OPEN_LOCATION", "uncle")) return state.SkipWithError("no engine");
  RunFramesUntil([] { return !GetSwitchingFlag(); });
  if (!Dismiss(0) || !NoFader()) {
    StopEngine();
    return state.SkipWithError("the uncle's welcome stayed");
  }
  RunFrames(120);
  TimeFrames(state, "BM_Quest", EngineFrameAndWait);
  StopEngine();
}

void BM_BuildRoom(benchmark::State& state) {
  const TMode& mode = kModes[state.range(0)];
  if (!DisplayHolds(mode)) return state.SkipWithError("the display is smaller than the mode");
  if (!StartEngine(mode, "KV_OPEN_MAP", "brooklin")) return state.SkipWithError("no engine");
  RunFramesUntil([] { return CastByTag<CGameMap>(GetTopWindow()) && !GetSwitchingFlag(); });
  auto* map = CastByTag<CGameMap>(GetTopWindow());
  if (map && AnswerTheMapsWelcome()) map->OpenLocationByName("joe");
  if (!RunFramesUntil([] { return CastByTag<CBuild>(GetTopWindow()) && !GetSwitchingFlag(); }) || !Dismiss(0) ||
      !NoFader()) {
    StopEngine();
    return state.SkipWithError("Joe's build did not open, or its welcome stayed");
  }
  RunFrames(120);
  TimeFrames(state, "BM_BuildRoom", EngineFrameAndWait);
  StopEngine();
}

void Modes(benchmark::internal::Benchmark* b) {
  b->ArgName("full")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
}
BENCHMARK(BM_Floor)->Apply(Modes);
BENCHMARK(BM_Map)->Apply(Modes);
BENCHMARK(BM_CookingDay)->Apply(Modes);
BENCHMARK(BM_Quest)->Apply(Modes);
BENCHMARK(BM_BuildRoom)->Apply(Modes);

void PrintTable(const TTimeKeepingReporter& times) {
  std::printf("\n%-14s %-9s %9s %8s %8s %8s\n", "screen", "mode", "ms/frame", "x floor", "px/scr", "blended");
  for (int m = 0; m < 2; ++m) {
    const std::string suffix = "/full:" + std::to_string(m);
    const double floor = times.Seconds("BM_Floor" + suffix);
    for (const char* screen : {"BM_Floor", "BM_Map", "BM_CookingDay", "BM_Quest", "BM_BuildRoom"}) {
      const std::string name = screen + suffix;
      const double seconds = times.Seconds(name);
      if (seconds <= 0.0) continue;
      std::printf("%-14s %-9s %9.2f %8.2f %8.2f %8.2f\n", screen + 3, kModes[m].name, seconds * 1000.0,
                  floor > 0.0 ? seconds / floor : 0.0, g_pixelsPerScreen[name], g_blendedPerScreen[name]);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  g_dataDir = std::filesystem::temp_directory_path() / ("kv_bench_screen_frames_" + std::to_string(getpid()));
  std::filesystem::current_path(KV_BENCH_SOURCE_DIR);
  benchmark::Initialize(&argc, argv);
  TTimeKeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  PrintTable(reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(g_dataDir);
  return 0;
}
