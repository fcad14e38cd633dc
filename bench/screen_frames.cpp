// Each screen drawn whole through the started engine's frame and the real device, as a
// player meets it, windowed (1024×768) and full screen (1280×1024, the logical screen
// scaled with bars above and below): the city map and the uncle's house with their
// welcomes up ("MapWelcome", "QuestWelcome") and answered, a busy cooking day at Joe's,
// and Joe's build room, the pointer moving over each every frame.
//
// Each screen is timed in turns with its own floor, one opaque full-screen textured quad
// presented the same way in the same engine: a few floor frames, then as many screen
// frames, again and again, so both meet the same load. The table gives each screen's
// ratio to its own floor, the drawing thread's processor time per frame of each (which
// other programs' load lengthens far less than the wall time), and the pixels one frame
// sends to the rasterizer against the window's pixels (all of them, and those sent with
// blending).
//
// With DISPLAY set, every run goes to that X server (Xvfb :N -screen 0 1280x1024x24), as
// the program does; without it, the runs draw offscreen and the full-screen set is
// skipped (the offscreen display is smaller than the mode). Run a Release build.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "bench/bench_device.h"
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
struct TRunFigures {
  double screenMs = 0.0, floorMs = 0.0;        // a frame of each, timed in turns
  double screenCpuMs = 0.0, floorCpuMs = 0.0;  // the drawing thread's processor time in each
  double pixels = 0.0, blended = 0.0;          // pixels sent (all, blended) per window pixel
};
std::map<std::string, TRunFigures> g_figures;  // run name ("BM_Map/full:1") → its figures

bool DisplayHolds(const TMode& mode) {
  const TDisplayMode desktop = DesktopDisplayMode();
  return desktop.width >= mode.width && desktop.height >= mode.height;
}

// The engine started as the program starts it, with one screen hook (as the tests' start
// does), the data in a folder of the benchmark's own.
bool StartEngine(const TMode& mode, const char* hook, const char* value, bool returning = true) {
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
  if (returning) {
    settings->SetUserString("brooklin_map_visted", "true");
    settings->SetUserString("joe_visted", "1");
  }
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

void EngineFrameAndWait() {
  RunEngineFrame();
  WaitForGpu();
}

// The pointer moving over the screen as a player's hand moves it: a new window pixel
// every frame, sweeping the logical screen.
void MovePointer() {
  static int step = 0;
  ++step;
  const TPoint pixel = screen_input::WindowPoint(40 + (step * 13) % 940, 40 + (step * 7) % 680);
  TInputEvent event;
  event.type = TInputEvent::MouseMove;
  event.x = pixel.x;
  event.y = pixel.y;
  HandleInputEvent(&event);
}

// One opaque full-screen textured quad presented as a frame, filtered as the mode's
// screens are: the floor every screen is measured against.
class TFloor {
 public:
  explicit TFloor(const TMode& mode) : device_(GetRenderDevice()), filter_(mode.full ? 1 : 0) {
    GpuBackBufferSize(&width_, &height_);
    std::vector<uint32_t> texels(size_t(width_) * height_);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
    texture_ = GpuCreateTexture(width_, height_, TGpuTextureFormat::kArgb, false, texels.data());
    device_->CreateVertexBuffer(4, &quad_);
    const float w = float(width_), h = float(height_);
    const float corners[4][4] = {{0, 0, 0, 0}, {w, 0, 1, 0}, {0, h, 0, 1}, {w, h, 1, 1}};
    for (int i = 0; i < 4; ++i) {
      TVertex& v = quad_.vertices[i];
      v.x = corners[i][0];
      v.y = corners[i][1];
      v.z = 0.0f;
      v.colour = 0xFFFFFFFFu;
      v.u = corners[i][2];
      v.v = corners[i][3];
    }
  }
  ~TFloor() {
    device_->ReleaseVertexBuffer(&quad_);
    GpuDeleteTexture(texture_);
  }
  void Frame() {
    device_->Present();
    device_->Clear(0xFF000000u);
    const float w = float(width_), h = float(height_);
    TMatrix4 view;
    view.Translate(-0.5f, -0.5f);
    device_->SetTransforms(TMatrix4(), OrthoProjection(w, h), view);
    device_->SetClipRect(TQuad(0.0f, 0.0f, w, h));
    device_->SetBlendMode(0);
    device_->SetFilterMode(filter_);
    GpuBindTexture(texture_);
    device_->DrawVertexBuffer(&quad_, kTriangleStrip, 0, 2);
    WaitForGpu();
  }

 private:
  TRenderDevice* device_;
  int filter_;
  int32_t width_ = 0, height_ = 0;
  TGpuTexture* texture_ = nullptr;
  TVertexBuffer quad_;
};

// The calling thread's processor time (user and system), in seconds: with one rasterizer
// thread the drawing runs on it, and other programs' load lengthens it far less than the
// wall time.
double ThreadCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_THREAD, &usage);
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

constexpr int kTurnFrames = 4;  // frames of the floor, then of the screen, in each turn

// Times `frame` (one screen frame, the pointer moved before it) in turns with the floor,
// and counts the pixels of one frame of it. The iteration time is a screen frame's; the
// floor's mean goes to the counters beside it.
template <class Frame>
void TimeFrames(benchmark::State& state, const char* screen, const TMode& mode, Frame frame) {
  using Clock = std::chrono::steady_clock;
  const std::string run = std::string(screen) + "/full:" + std::to_string(state.range(0));
  TFloor floor(mode);
  const auto screenFrame = [&frame] {
    MovePointer();
    frame();
  };
  for (int i = 0; i < 10; ++i) screenFrame();
  GpuCountPixels(true);
  screenFrame();
  GpuCountPixels(false);
  const double overdraw = GpuPixelsSent() / WindowPixels();
  const double blended = GpuPixelsBlended() / WindowPixels();
  for (int i = 0; i < 4; ++i) floor.Frame();
  double floorSeconds = 0.0, screenSeconds = 0.0, floorCpu = 0.0, screenCpu = 0.0;
  int64_t turns = 0;
  for (auto _ : state) {
    const double c0 = ThreadCpuSeconds();
    const auto t0 = Clock::now();
    for (int i = 0; i < kTurnFrames; ++i) floor.Frame();
    const auto t1 = Clock::now();
    const double c1 = ThreadCpuSeconds();
    for (int i = 0; i < kTurnFrames; ++i) screenFrame();
    const auto t2 = Clock::now();
    const double c2 = ThreadCpuSeconds();
    const double screenTurn = std::chrono::duration<double>(t2 - t1).count() / kTurnFrames;
    floorSeconds += std::chrono::duration<double>(t1 - t0).count() / kTurnFrames;
    screenSeconds += screenTurn;
    floorCpu += (c1 - c0) / kTurnFrames;
    screenCpu += (c2 - c1) / kTurnFrames;
    ++turns;
    state.SetIterationTime(screenTurn);
  }
  if (turns == 0) return;
  TRunFigures& figures = g_figures[run];
  figures.pixels = overdraw;
  figures.blended = blended;
  figures.floorMs = floorSeconds / double(turns) * 1000.0;
  figures.screenMs = screenSeconds / double(turns) * 1000.0;
  figures.floorCpuMs = floorCpu / double(turns) * 1000.0;
  figures.screenCpuMs = screenCpu / double(turns) * 1000.0;
  state.counters["cpu_ms"] = figures.screenCpuMs;
  state.counters["floor_cpu_ms"] = figures.floorCpuMs;
  state.counters["floor_ms"] = figures.floorMs;
  state.counters["x_floor"] = figures.screenMs / figures.floorMs;
  state.counters["pixels_per_screen"] = overdraw;
  state.counters["blended_per_screen"] = blended;
}

// Whether the mode can run here; skips the run with the reason when not.
bool ModeRuns(benchmark::State& state, const TMode& mode) {
  if (DisplayHolds(mode)) return true;
  state.SkipWithError(std::getenv("DISPLAY") ? "the X server's screen is smaller than the mode"
                                             : "no X server (DISPLAY unset): the offscreen display is smaller");
  return false;
}

// Waits until a popup shows and its opening animation has ended, as a player first sees it.
bool WelcomeShows() {
  if (!RunFramesUntil([] { return ShowingPopup() != nullptr; })) return false;
  RunFrames(600 / kFrameStepMs);
  return ShowingPopup() != nullptr;
}

// ---- the screens -------------------------------------------------------------------

bool OpenMap(const TMode& mode, bool returning) {
  if (!StartEngine(mode, "KV_OPEN_MAP", "brooklin", returning)) return false;
  return RunFramesUntil([] { return CastByTag<CGameMap>(GetTopWindow()) && !GetSwitchingFlag(); });
}

void BM_Map(benchmark::State& state) {
  const TMode& mode = kModes[state.range(0)];
  if (!ModeRuns(state, mode)) return;
  if (!OpenMap(mode, true) || !AnswerTheMapsWelcome()) {
    StopEngine();
    return state.SkipWithError("the map did not open, or its welcome stayed");
  }
  RunFrames(120);
  TimeFrames(state, "BM_Map", mode, EngineFrameAndWait);
  StopEngine();
}

void BM_MapWelcome(benchmark::State& state) {
  const TMode& mode = kModes[state.range(0)];
  if (!ModeRuns(state, mode)) return;
  if (!OpenMap(mode, false) || !WelcomeShows()) {
    StopEngine();
    return state.SkipWithError("the map's welcome did not show");
  }
  TimeFrames(state, "BM_MapWelcome", mode, EngineFrameAndWait);
  if (!ShowingPopup()) state.SkipWithError("the map's welcome went away while timed");
  StopEngine();
}

using bench_busy_day::KeepBusy;

void BM_CookingDay(benchmark::State& state) {
  const TMode& mode = kModes[state.range(0)];
  if (!ModeRuns(state, mode)) return;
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
  TimeFrames(state, "BM_CookingDay", mode, [&] {
    KeepBusy(*game, coin);
    EngineFrameAndWait();
  });
  state.counters["busy_cells"] = float(game->GetOrderManager().CountBusyCells());
  StopEngine();
}

bool OpenQuest(const TMode& mode) {
  if (!StartEngine(mode, "KV_OPEN_LOCATION", "uncle")) return false;
  return RunFramesUntil([] { return !GetSwitchingFlag(); });
}

void BM_Quest(benchmark::State& state) {
  const TMode& mode = kModes[state.range(0)];
  if (!ModeRuns(state, mode)) return;
  if (!OpenQuest(mode) || !Dismiss(0) || !NoFader()) {
    StopEngine();
    return state.SkipWithError("the uncle's welcome stayed");
  }
  RunFrames(120);
  TimeFrames(state, "BM_Quest", mode, EngineFrameAndWait);
  StopEngine();
}

void BM_QuestWelcome(benchmark::State& state) {
  const TMode& mode = kModes[state.range(0)];
  if (!ModeRuns(state, mode)) return;
  if (!OpenQuest(mode) || !WelcomeShows()) {
    StopEngine();
    return state.SkipWithError("the uncle's welcome did not show");
  }
  TimeFrames(state, "BM_QuestWelcome", mode, EngineFrameAndWait);
  if (!ShowingPopup()) state.SkipWithError("the uncle's welcome went away while timed");
  StopEngine();
}

void BM_BuildRoom(benchmark::State& state) {
  const TMode& mode = kModes[state.range(0)];
  if (!ModeRuns(state, mode)) return;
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
  TimeFrames(state, "BM_BuildRoom", mode, EngineFrameAndWait);
  StopEngine();
}

void Modes(benchmark::internal::Benchmark* b) {
  b->ArgName("full")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);
}
constexpr const char* kScreens[] = {"BM_Map",   "BM_MapWelcome",   "BM_CookingDay",
                                    "BM_Quest", "BM_QuestWelcome", "BM_BuildRoom"};
BENCHMARK(BM_Map)->Apply(Modes);
BENCHMARK(BM_MapWelcome)->Apply(Modes);
BENCHMARK(BM_CookingDay)->Apply(Modes);
BENCHMARK(BM_Quest)->Apply(Modes);
BENCHMARK(BM_QuestWelcome)->Apply(Modes);
BENCHMARK(BM_BuildRoom)->Apply(Modes);

void PrintTable() {
  std::printf("\n%-14s %-9s %9s %9s %8s %8s %8s %8s %8s\n", "screen", "mode", "ms/frame", "floor ms", "x floor",
              "cpu ms", "floor cpu", "px/scr", "blended");
  for (int m = 0; m < 2; ++m) {
    for (const char* screen : kScreens) {
      const auto it = g_figures.find(std::string(screen) + "/full:" + std::to_string(m));
      if (it == g_figures.end()) continue;
      const TRunFigures& f = it->second;
      std::printf("%-14s %-9s %9.2f %9.2f %8.2f %8.2f %9.2f %8.2f %8.2f\n", screen + 3, kModes[m].name, f.screenMs,
                  f.floorMs, f.screenMs / f.floorMs, f.screenCpuMs, f.floorCpuMs, f.pixels, f.blended);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  g_dataDir = std::filesystem::temp_directory_path() / ("kv_bench_screen_frames_" + std::to_string(getpid()));
  std::filesystem::current_path(KV_BENCH_SOURCE_DIR);
  // The program draws to the X server DISPLAY names; the tests' offscreen driver would
  // hold every run to a display smaller than full screen.
  if (const char* display = std::getenv("DISPLAY")) {
    unsetenv("SDL_VIDEODRIVER");
    std::printf("Drawing to the X server on DISPLAY=%s\n", display);
  } else {
    std::printf("No X server (DISPLAY unset): drawing offscreen, the full-screen set is skipped\n");
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  PrintTable();
  benchmark::Shutdown();
  std::filesystem::remove_all(g_dataDir);
  return 0;
}
