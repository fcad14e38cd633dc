// Two pictures of 5,000 alpha-blended 64×64 quads per frame at 1024×768, each drawn
// through the render device and beside it as one pre-built OpenGL draw of the same
// vertices, the floor for that picture:
//  - quads: one vertex buffer per quad, submitted one by one as sprites do;
//  - sprites: real sprites, half of them unrotated, alternating between two items of
//    one atlas page, on a scaled screen (as in a letterboxed full screen).
// Every benchmark counts the lit pixels of its last frame; the device and the floor of
// one picture must light the same number, or the program fails.
//
// BM_SpritesBesideLove/N compares the frame with the peer engine's (LÖVE, where it is
// installed; skipped with a message where it is not), in pairs of runs taken in turns:
// N sprites of a 64x64 soft disc, alpha-blended at 0.75, each turned a little further
// every frame, presented in a visible 1024x768 window without vsync. The game's side is
// this program again, started with KV_PEER_SPRITES=N; the peer's is bench/love/quads.
// Each reports its main thread's CPU time per measured frame and the wall time per
// frame; the counters are the medians over the pairs and of the per-pair ratios, and
// the machine's load average. KV_PAIRS (3) and KV_PEER_FRAMES (warm-up and measured
// frames, "3,12") change the runs.
//
// Run with SDL_VIDEODRIVER=offscreen (or a display) in a Release build; the comparison
// with the peer needs an X server (DISPLAY).

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <time.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_device.h"
#include "bench/bench_times.h"
#include "bench/peer_process.h"
#include "engine/assets/texture.h"
#include "engine/render/render_device.h"
#include "engine/sprite/sprite.h"
#include "platform/render/gpu_device.h"
#include "platform/render/gpu_texture.h"

namespace {

constexpr int kQuads = 5000;
constexpr float kSide = 64.0f;

uint32_t g_seed = 12345;
uint32_t Next() {
  g_seed = g_seed * 1103515245u + 12345u;
  return (g_seed >> 8) & 0xFFFF;
}

// A soft disc of 64×64 texels: opaque centre, transparent corners.
void PaintDisc(uint32_t* pixels, int pitch, uint32_t blue) {
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float dx = x - 31.5f, dy = y - 31.5f;
      float d = (dx * dx + dy * dy) / (32.0f * 32.0f);
      uint32_t a = d >= 1.0f ? 0u : static_cast<uint32_t>((1.0f - d) * 255.0f);
      pixels[y * pitch + x] = (a << 24) | (static_cast<uint32_t>(x * 4) << 16) | (static_cast<uint32_t>(y * 4) << 8) | blue;
    }
}

// A picture both paths draw: through the device, and as one indexed triangle list of
// `vertices` with `texture` bound and `filter` sampling.
struct TPicture {
  virtual ~TPicture() = default;
  virtual void DrawThroughDevice() = 0;
  // Adds a quad given as a strip of four vertices.
  void AddQuad(const TVertex* v) {
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), v, v + 4);
    for (uint32_t i : {0u, 1u, 2u, 1u, 2u, 3u}) indices.push_back(base + i);
  }
  std::vector<TVertex> vertices;
  std::vector<uint32_t> indices;
  TGpuTexture* texture = nullptr;
  int32_t filter = 0;
};

struct TQuadPicture : TPicture {
  explicit TQuadPicture(TRenderDevice* device) : device(device) {
    std::vector<uint32_t> pixels(64 * 64);
    PaintDisc(pixels.data(), 64, 0x80u);
    texture = GpuCreateTexture(64, 64, TGpuTextureFormat::kArgb, false, pixels.data());
    buffers.resize(kQuads);
    for (TVertexBuffer& buffer : buffers) {
      device->CreateVertexBuffer(4, &buffer);
      float x = static_cast<float>(Next() % (1024 - 64));
      float y = static_cast<float>(Next() % (768 - 64));
      uint32_t colour = 0xC0000000u | (Next() & 0xFFFFFF) | 0x404040u;
      TVertex* v = buffer.vertices;
      v[0] = {x, y, 0, colour, 0, 0};
      v[1] = {x, y + kSide, 0, colour, 0, 1};
      v[2] = {x + kSide, y, 0, colour, 1, 0};
      v[3] = {x + kSide, y + kSide, 0, colour, 1, 1};
      AddQuad(v);
    }
  }
  ~TQuadPicture() override {
    for (TVertexBuffer& buffer : buffers) device->ReleaseVertexBuffer(&buffer);
    GpuDeleteTexture(texture);
  }
  void DrawThroughDevice() override {
    for (const TVertexBuffer& buffer : buffers) {
      // What a sprite does per draw: blend, filter, texture, one strip of two triangles.
      device->SetBlendMode(0);
      device->SetFilterMode(0);
      GpuBindTexture(texture);
      device->DrawVertexBuffer(&buffer, kTriangleStrip, 0, 2);
    }
  }
  TRenderDevice* device;
  std::vector<TVertexBuffer> buffers;
};

struct TSpritePicture : TPicture {
  TSpritePicture() : page(TTexture::kDynamic, 128, 64) {
    std::vector<uint32_t> pixels(128 * 64);
    PaintDisc(pixels.data(), 128, 0x80u);
    PaintDisc(pixels.data() + 64, 128, 0xF0u);
    GpuUploadTexture(page.GetDeviceTexture(), 0, 0, 128, 64, pixels.data());
    texture = page.GetDeviceTexture();
    filter = 1;  // the screen is scaled, so every sprite samples linearly
    sprites.resize(kQuads);
    for (int i = 0; i < kQuads; ++i) {
      TSafePointer<TTexture*> item(&page);
      SetAtlasRect(item, &items[i % 2]);
      auto sprite = std::make_unique<TSprite>();
      sprite->SetTexture(item);
      sprite->position = {static_cast<float>(32 + Next() % (1024 - 64)), static_cast<float>(32 + Next() % (768 - 64)),
                          0.0f};
      if (i % 4 >= 2) sprite->angle = static_cast<float>(Next() % 628) / 100.0f;
      sprite->SetAlpha(0.75f);
      sprite->UpdateTransform();
      AddQuad(sprite->BufferVertices().data());
      sprites[i] = std::move(sprite);
    }
  }
  void DrawThroughDevice() override {
    for (const auto& sprite : sprites) sprite->Draw();
  }
  TTexture page;
  const TRect items[2] = {TRect(0, 0, 64, 64), TRect(64, 0, 128, 64)};
  std::vector<std::unique_ptr<TSprite>> sprites;
};

TRenderDevice* g_device = nullptr;
std::unique_ptr<TPicture> g_quads;
std::unique_ptr<TPicture> g_sprites;
std::map<std::string, int64_t> g_litPixels;  // per benchmark, of its last frame
TTimeKeepingReporter g_reporter;

TRenderDevice* Device() {
  if (!g_device) {
    g_device = CreateBenchDevice();
    // A full screen of 1280×1024 letterboxes the logical screen at a scale above 1.
    TRenderDeviceHooks hooks;
    hooks.isFullscreen = [] { return true; };
    InstallRenderDeviceHooks(hooks);
    g_fullscreenSize = TVec2(1280.0f, 1024.0f);
    UpdateViewport(g_device);
  }
  return g_device;
}

TPicture& Quads() {
  if (!g_quads) g_quads = std::make_unique<TQuadPicture>(Device());
  return *g_quads;
}

TPicture& Sprites() {
  Device();
  if (!g_sprites) g_sprites = std::make_unique<TSpritePicture>();
  return *g_sprites;
}

int64_t CountLitPixels() {
  std::vector<uint32_t> pixels(1024 * 768);
  GpuReadPixels(0, 0, 1024, 768, pixels.data());
  int64_t lit = 0;
  for (uint32_t p : pixels) lit += (p & 0x00FFFFFFu) != 0;
  return lit;
}

void Finish(benchmark::State& state, const std::string& name) {
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  const int64_t lit = CountLitPixels();
  state.counters["lit"] = static_cast<double>(lit);
  g_litPixels[name] = lit;
  if (glGetError() != GL_NO_ERROR) state.SkipWithError("OpenGL reported an error");
  if (lit == 0) state.SkipWithError("the frame lit no pixel");
}

void DeviceFrames(benchmark::State& state, TPicture& picture, const std::string& name) {
  const int32_t callsBefore = GpuDrawCallCount();
  for (auto _ : state) {
    g_device->Clear(0xFF000000u);
    picture.DrawThroughDevice();
    WaitForGpu();
  }
  state.counters["draws"] = benchmark::Counter(static_cast<double>(GpuDrawCallCount() - callsBefore),
                                               benchmark::Counter::kAvgIterations);
  Finish(state, name);
}

struct TFloor {
  GLuint program = 0, vao = 0, vbo = 0, ibo = 0;
  GLint uTexture = -1;
};

GLuint Shader(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

TFloor MakeFloor(const TPicture& picture) {
  // Positions already in clip space (the same mapping the device uses), texture × colour.
  const char* vs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aUv;
out vec4 vColour;
out vec2 vUv;
void main() {
  gl_Position = vec4(aPos.x / 512.0 - 1.0, 1.0 - aPos.y / 384.0, 0.0, 1.0);
  vColour = aColour;
  vUv = aUv;
})";
  const char* fs = R"(#version 330 core
uniform sampler2D uTexture;
in vec4 vColour;
in vec2 vUv;
out vec4 oColour;
void main() { oColour = texture(uTexture, vUv) * vColour; })";
  TFloor f;
  f.program = glCreateProgram();
  GLuint v = Shader(GL_VERTEX_SHADER, vs), p = Shader(GL_FRAGMENT_SHADER, fs);
  glAttachShader(f.program, v);
  glAttachShader(f.program, p);
  glLinkProgram(f.program);
  glDeleteShader(v);
  glDeleteShader(p);
  f.uTexture = glGetUniformLocation(f.program, "uTexture");
  glGenVertexArrays(1, &f.vao);
  glGenBuffers(1, &f.vbo);
  glGenBuffers(1, &f.ibo);
  glBindVertexArray(f.vao);
  glBindBuffer(GL_ARRAY_BUFFER, f.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(picture.vertices.size() * sizeof(TVertex)),
               picture.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, f.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(picture.indices.size() * sizeof(uint32_t)),
               picture.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(TVertex), reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(TVertex), reinterpret_cast<void*>(16));
  return f;
}

// Brings the device's OpenGL state to what the picture needs: state is sent with a
// draw, so one invisible quad is drawn with it.
void RestDeviceFor(const TPicture& picture) {
  g_device->SetBlendMode(0);
  g_device->SetFilterMode(picture.filter);
  GpuBindTexture(picture.texture);
  TVertexBuffer empty;
  g_device->CreateVertexBuffer(4, &empty);  // all corners at the origin, transparent
  g_device->DrawVertexBuffer(&empty, kTriangleStrip, 0, 2);
  GpuFlush();
  g_device->ReleaseVertexBuffer(&empty);
}

void FloorFrames(benchmark::State& state, TPicture& picture, const std::string& name) {
  RestDeviceFor(picture);
  // The device's program and vertex array, read before the floor binds its own.
  GLint deviceProgram = 0, deviceVao = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &deviceProgram);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &deviceVao);
  TFloor f = MakeFloor(picture);
  glBindVertexArray(static_cast<GLuint>(deviceVao));
  for (auto _ : state) {
    g_device->Clear(0xFF000000u);
    glUseProgram(f.program);
    glUniform1i(f.uTexture, 0);
    glBindVertexArray(f.vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(picture.indices.size()), GL_UNSIGNED_INT, nullptr);
    glUseProgram(static_cast<GLuint>(deviceProgram));
    glBindVertexArray(static_cast<GLuint>(deviceVao));
    WaitForGpu();
  }
  Finish(state, name);
  glDeleteBuffers(1, &f.vbo);
  glDeleteBuffers(1, &f.ibo);
  glDeleteVertexArrays(1, &f.vao);
  glDeleteProgram(f.program);
}

void BM_DeviceQuads(benchmark::State& state) { DeviceFrames(state, Quads(), "quads"); }
void BM_PrebuiltFloor(benchmark::State& state) { FloorFrames(state, Quads(), "quads floor"); }
void BM_DeviceSprites(benchmark::State& state) { DeviceFrames(state, Sprites(), "sprites"); }
void BM_SpritesFloor(benchmark::State& state) { FloorFrames(state, Sprites(), "sprites floor"); }

BENCHMARK(BM_DeviceQuads)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PrebuiltFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_DeviceSprites)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_SpritesFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The peer comparison's picture, drawn through sprites as a screen draws them.
struct TTurningSprites {
  explicit TTurningSprites(int count) : page(TTexture::kDynamic, 64, 64) {
    std::vector<uint32_t> pixels(64 * 64);
    PaintDisc(pixels.data(), 64, 0x80u);
    GpuUploadTexture(page.GetDeviceTexture(), 0, 0, 64, 64, pixels.data());
    for (int i = 0; i < count; ++i) {
      auto sprite = std::make_unique<TSprite>();
      sprite->SetTexture(TSafePointer<TTexture*>(&page));
      // The places and first turns of bench/love/quads/main.lua.
      sprite->position = {static_cast<float>(32 + (int64_t{i} * 7919) % (1024 - 64)),
                          static_cast<float>(32 + (int64_t{i} * 104729) % (768 - 64)), 0.0f};
      turns.push_back(static_cast<float>(i % 628) / 100.0f);
      sprite->SetAlpha(0.75f);
      sprites.push_back(std::move(sprite));
    }
  }
  void DrawFrame(int frame) {
    const float turn = static_cast<float>(frame) * 0.01f;
    for (size_t i = 0; i < sprites.size(); ++i) {
      sprites[i]->angle = turns[i] + turn;
      sprites[i]->UpdateTransform();
      sprites[i]->Draw();
    }
  }
  TTexture page;
  std::vector<std::unique_ptr<TSprite>> sprites;
  std::vector<float> turns;
};

double ClockSeconds(clockid_t clock) {
  timespec now = {};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void PeerFrames(int* warmUp, int* measured) {
  *warmUp = 3;
  *measured = 12;
  if (const char* given = std::getenv("KV_PEER_FRAMES")) std::sscanf(given, "%d,%d", warmUp, measured);
  if (*measured < 1) *measured = 1;
}

// The game's side of the comparison, in a child started with KV_PEER_SPRITES.
int RunPeerChild(int count) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
  GpuPrepareWindowAttributes();
  SDL_Window* window = SDL_CreateWindow("quads", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1024, 768,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (!window) return 1;
  GpuUseWindow(window);
  g_device = CreateBenchDevice();
  int warmUp = 0, measured = 0;
  PeerFrames(&warmUp, &measured);
  double cpuStart = 0.0, wallStart = 0.0;
  {
    TTurningSprites picture(count);
    for (int frame = 0; frame < warmUp + measured; ++frame) {
      if (frame == warmUp) {
        cpuStart = ClockSeconds(CLOCK_THREAD_CPUTIME_ID);
        wallStart = ClockSeconds(CLOCK_MONOTONIC);
      }
      SDL_PumpEvents();
      g_device->Clear(0xFF000000u);
      picture.DrawFrame(frame);
      GpuPresent();
    }
  }
  const double cpu = ClockSeconds(CLOCK_THREAD_CPUTIME_ID) - cpuStart;
  const double wall = ClockSeconds(CLOCK_MONOTONIC) - wallStart;
  std::printf("sprites=%d frames=%d main_thread_ms=%.3f frame_ms=%.3f\n", count, measured, cpu * 1000.0 / measured,
              wall * 1000.0 / measured);
  g_device->Destroy();
  SDL_DestroyWindow(window);
  return 0;
}

// The figures a side printed; false when it printed none.
bool ReadPeerLine(const std::string& output, double* mainThreadMs, double* frameMs) {
  const size_t at = output.find("main_thread_ms=");
  if (at == std::string::npos) return false;
  return std::sscanf(output.c_str() + at, "main_thread_ms=%lf frame_ms=%lf", mainThreadMs, frameMs) == 2;
}

void BM_SpritesBesideLove(benchmark::State& state) {
  const std::string love = peer::LovePath();
  if (love.empty()) {
    std::printf("LÖVE (love) is not installed: the peer's runs are skipped\n");
    state.SkipWithError("LÖVE is not installed");
    return;
  }
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("the comparison needs an X server (DISPLAY)");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  int warmUp = 0, measured = 0;
  PeerFrames(&warmUp, &measured);
  char self[4096] = {};
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) {
    state.SkipWithError("this program's path is unknown");
    return;
  }
  const std::vector<std::string> gameEnv =
      peer::Environment({"SDL_VIDEODRIVER"}, {"KV_PEER_SPRITES=" + std::to_string(count)});
  const std::vector<std::string> loveEnv = peer::Environment({peer::kOwnRasterizerThreads}, {"ALSOFT_DRIVERS=null"});
  const std::vector<std::string> loveArgs = {love, peer::LoveApp("quads"), std::to_string(count),
                                             std::to_string(warmUp), std::to_string(measured)};
  std::vector<double> ours, theirs, oursFrame, theirsFrame, cpuRatio, rateRatio;
  int pair = 0;
  for (auto _ : state) {
    peer::TChildRun game, peerRun;
    const bool peerFirst = pair++ % 2 == 1;
    if (peerFirst) peerRun = peer::RunChild(loveArgs, loveEnv, KV_BENCH_SOURCE_DIR, {});
    game = peer::RunChild({self}, gameEnv, KV_BENCH_SOURCE_DIR, {});
    if (!peerFirst) peerRun = peer::RunChild(loveArgs, loveEnv, KV_BENCH_SOURCE_DIR, {});
    double gameCpu = 0, gameFrame = 0, peerCpu = 0, peerFrame = 0;
    if (!ReadPeerLine(game.output, &gameCpu, &gameFrame) || !ReadPeerLine(peerRun.output, &peerCpu, &peerFrame)) {
      std::printf("game:\n%s\npeer:\n%s\n", game.output.c_str(), peerRun.output.c_str());
      state.SkipWithError("a side did not report its frames");
      break;
    }
    state.SetIterationTime(gameFrame / 1000.0);
    ours.push_back(gameCpu);
    theirs.push_back(peerCpu);
    oursFrame.push_back(gameFrame);
    theirsFrame.push_back(peerFrame);
    cpuRatio.push_back(gameCpu / peerCpu);
    rateRatio.push_back(peerFrame / gameFrame);  // frame rate: the game's over the peer's
  }
  if (ours.empty()) return;
  state.counters["kv_main_thread_ms"] = peer::Median(ours);
  state.counters["love_main_thread_ms"] = peer::Median(theirs);
  state.counters["main_thread_ratio"] = peer::Median(cpuRatio);
  state.counters["kv_frame_ms"] = peer::Median(oursFrame);
  state.counters["love_frame_ms"] = peer::Median(theirsFrame);
  state.counters["frame_rate_ratio"] = peer::Median(rateRatio);
  state.counters["load_average"] = peer::LoadAverage();
}
BENCHMARK(BM_SpritesBesideLove)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations([] {
      const char* given = std::getenv("KV_PAIRS");
      const int pairs = given ? std::atoi(given) : 3;
      return pairs > 0 ? pairs : 3;
    }());

// Prints the device's frame rate against the floor's; false when the pictures differ.
bool Compare(const char* picture, const std::string& deviceRun, const std::string& floorRun) {
  const auto lit = g_litPixels.find(picture);
  const auto floorLit = g_litPixels.find(std::string(picture) + " floor");
  if (lit == g_litPixels.end() || floorLit == g_litPixels.end()) return true;
  if (lit->second != floorLit->second) {
    std::printf("%s: the device lit %lld pixels, the floor %lld: not the same picture\n", picture,
                static_cast<long long>(lit->second), static_cast<long long>(floorLit->second));
    return false;
  }
  const double device = g_reporter.Seconds(deviceRun), floor = g_reporter.Seconds(floorRun);
  if (device > 0.0 && floor > 0.0) {
    std::printf("%s: device %.1f frames/s, pre-built floor %.1f frames/s, ratio %.3f (%lld lit pixels)\n", picture,
                1.0 / device, 1.0 / floor, floor / device, static_cast<long long>(lit->second));
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* sprites = std::getenv("KV_PEER_SPRITES")) return RunPeerChild(std::atoi(sprites));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks(&g_reporter);
  bool same = Compare("quads", "BM_DeviceQuads", "BM_PrebuiltFloor");
  same = Compare("sprites", "BM_DeviceSprites", "BM_SpritesFloor") && same;
  g_quads.reset();
  g_sprites.reset();
  if (g_device) g_device->Destroy();
  benchmark::Shutdown();
  return same ? 0 : 1;
}
