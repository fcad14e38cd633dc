// 5,000 alpha-blended 64×64 quads per frame at 1024×768: submitted one by one through
// the render device (each with its own vertex buffer, as sprites do), beside the same
// picture as one pre-built OpenGL draw, the floor for this picture.
//
// Run with SDL_VIDEODRIVER=offscreen (or a display) in a Release build.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_device.h"
#include "engine/render/render_device.h"
#include "platform/render/gpu_device.h"
#include "platform/render/gpu_texture.h"

namespace {

constexpr int kQuads = 5000;
constexpr float kSide = 64.0f;

struct TScene {
  TRenderDevice* device = nullptr;
  TGpuTexture* texture = nullptr;
  std::vector<TVertexBuffer> buffers;  // one per quad
  std::vector<TVertex> list;           // the same quads as one triangle list
};
TScene* g_scene = nullptr;
double g_deviceSeconds = 0.0;
double g_floorSeconds = 0.0;

uint32_t g_seed = 12345;
uint32_t Next() {
  g_seed = g_seed * 1103515245u + 12345u;
  return (g_seed >> 8) & 0xFFFF;
}

TScene* Scene() {
  if (g_scene) return g_scene;
  auto* scene = new TScene;
  scene->device = CreateBenchDevice();

  // A soft disc: opaque centre, transparent corners.
  std::vector<uint32_t> pixels(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float dx = x - 31.5f, dy = y - 31.5f;
      float d = (dx * dx + dy * dy) / (32.0f * 32.0f);
      uint32_t a = d >= 1.0f ? 0u : static_cast<uint32_t>((1.0f - d) * 255.0f);
      pixels[y * 64 + x] = (a << 24) | (static_cast<uint32_t>(x * 4) << 16) | (static_cast<uint32_t>(y * 4) << 8) | 0x80u;
    }
  scene->texture = GpuCreateTexture(64, 64, TGpuTextureFormat::kArgb, false, pixels.data());

  scene->buffers.resize(kQuads);
  for (TVertexBuffer& buffer : scene->buffers) {
    scene->device->CreateVertexBuffer(4, &buffer);
    float x = static_cast<float>(Next() % (1024 - 64));
    float y = static_cast<float>(Next() % (768 - 64));
    uint32_t colour = 0xC0000000u | (Next() & 0xFFFFFF) | 0x404040u;
    TVertex* v = buffer.vertices;
    v[0] = {x, y, 0, colour, 0, 0};
    v[1] = {x, y + kSide, 0, colour, 0, 1};
    v[2] = {x + kSide, y, 0, colour, 1, 0};
    v[3] = {x + kSide, y + kSide, 0, colour, 1, 1};
    const int order[6] = {0, 1, 2, 1, 2, 3};
    for (int i : order) scene->list.push_back(v[i]);
  }
  g_scene = scene;
  return scene;
}

void BM_DeviceQuads(benchmark::State& state) {
  TScene* scene = Scene();
  TRenderDevice* device = scene->device;
  for (auto _ : state) {
    device->Clear(0xFF000000u);
    for (const TVertexBuffer& buffer : scene->buffers) {
      // What a sprite does per draw: blend, filter, texture, one strip of two triangles.
      device->SetBlendMode(0);
      device->SetFilterMode(0);
      GpuBindTexture(scene->texture);
      device->DrawVertexBuffer(&buffer, kTriangleStrip, 0, 2);
    }
    WaitForGpu();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

struct TFloor {
  GLuint program = 0, vao = 0, vbo = 0;
  GLint uTexture = -1;
};

GLuint Shader(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

TFloor MakeFloor(const TScene& scene) {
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
  glBindVertexArray(f.vao);
  glBindBuffer(GL_ARRAY_BUFFER, f.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scene.list.size() * sizeof(TVertex)), scene.list.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(TVertex), reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(TVertex), reinterpret_cast<void*>(16));
  return f;
}

void BM_PrebuiltFloor(benchmark::State& state) {
  TScene* scene = Scene();
  // Bring the device's own state to rest first: texture and sampler stay bound on unit 0.
  scene->device->SetBlendMode(0);
  scene->device->SetFilterMode(0);
  GpuBindTexture(scene->texture);
  GpuFlush();
  TFloor f = MakeFloor(*scene);
  GLint deviceProgram = 0, deviceVao = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &deviceProgram);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &deviceVao);
  for (auto _ : state) {
    scene->device->Clear(0xFF000000u);
    glUseProgram(f.program);
    glUniform1i(f.uTexture, 0);
    glBindVertexArray(f.vao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scene->list.size()));
    glUseProgram(static_cast<GLuint>(deviceProgram));
    glBindVertexArray(static_cast<GLuint>(deviceVao));
    WaitForGpu();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  glDeleteBuffers(1, &f.vbo);
  glDeleteVertexArrays(1, &f.vao);
  glDeleteProgram(f.program);
}

BENCHMARK(BM_DeviceQuads)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PrebuiltFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Keeps each run's frame rate so main can print the ratio.
class TRateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
      std::string name = run.benchmark_name();
      if (name.find("BM_DeviceQuads") == 0) g_deviceSeconds = seconds;
      if (name.find("BM_PrebuiltFloor") == 0) g_floorSeconds = seconds;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TRateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (g_deviceSeconds > 0.0 && g_floorSeconds > 0.0) {
    double deviceFps = 1.0 / g_deviceSeconds, floorFps = 1.0 / g_floorSeconds;
    std::printf("device: %.1f frames/s, pre-built floor: %.1f frames/s, ratio %.3f\n", deviceFps, floorFps,
                deviceFps / floorFps);
  }
  if (g_scene) {
    for (TVertexBuffer& buffer : g_scene->buffers) g_scene->device->ReleaseVertexBuffer(&buffer);
    GpuDeleteTexture(g_scene->texture);
    g_scene->device->Destroy();
    delete g_scene;
  }
  benchmark::Shutdown();
  return 0;
}
