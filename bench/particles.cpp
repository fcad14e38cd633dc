// 10,000 live particles of one "part_system" model, stepped and drawn once per frame
// through the render device: the cost per particle of the update (step, refill and
// vertex fill) and of the drawing (one draw call, upload included).
//
// Run with SDL_VIDEODRIVER=offscreen (or a display) in a Release build.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "anim/particles/particle_models.h"
#include "bench/bench_device.h"
#include "engine/assets/asset_manager.h"
#include "engine/assets/image_file.h"
#include "engine/render/render_device.h"
#include "engine/xml/xml_document.h"
#include "engine/xml/xml_node.h"
#include "engine/xml/xml_reads.h"
#include "platform/audio/audio.h"
#include "platform/render/gpu_device.h"

namespace {

// Must match max_particle and emission in kModel: Scene() exits if the live count differs, and
// PerParticle() divides by this number whatever is really alive.
constexpr int kParticles = 10000;

// Lives long enough that all stay alive; every update step is in use.
const char* kModel = R"(<MODEL type="part_system" id="bench" tex="spark" max_particle="10000" emission="10000">
  <CREATE delay="0">
    <CPOS type="rect" x="512" y="384" left="-480" right="480" top="-360" bottom="360"/>
    <CVEL type="rnd_circle" r="5"/><CACC type="value"/><CGRAV type="value" y="0.5"/>
    <CTANACC type="value"/><CAGE type="range" min="1000" max="2000"/><CSIZE type="value" x="12" y="12"/>
    <CANGLE type="range" min="0" max="6.28"/><CFRICT type="value" val="0.01"/>
  </CREATE>
  <UPDATE>
    <COLOR><CLR r="255" g="220" b="120" a="255" t="0"/><CLR r="255" g="80" b="20" a="0" t="1"/></COLOR>
    <SIZE><POINT t="0" val="0.5"/><POINT t="1" val="1.5"/></SIZE>
    <ANGLE><POINT t="0" val="0"/><POINT t="1" val="6.28"/></ANGLE>
  </UPDATE>
</MODEL>)";

// Shared by the three benchmarks and kept until the process ends, so each one goes on with the
// particles as the previous one left them, already aged by its updates.
struct TScene {
  TRenderDevice* device = nullptr;
  CParticleSystem* system = nullptr;
};
TScene* g_scene = nullptr;

// Builds the scene on the first call and returns the same one afterwards. Callers ask for it
// before their timed loop, so the set-up is not in the figures.
TScene* Scene() {
  if (g_scene) return g_scene;
  auto* scene = new TScene;
  // Assets come from a temporary folder holding the one picture.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kv_bench_particles";
  std::filesystem::create_directories(folder / "assets");
  // Changes the working directory of the whole process. It has to come before the relative path
  // assets/spark.png is written below.
  std::filesystem::current_path(folder);
  TImage spark;
  spark.width = spark.height = 16;
  spark.hasAlpha = true;
  spark.rgba.resize(16 * 16 * 4);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Squared distance from the picture's centre over the squared radius 8. Texel (7, 7) gives
      // 0.5 / 64, so alpha 253; corner (0, 0) gives 112.5 / 64, above 1, so alpha 0.
      const float dx = x - 7.5f, dy = y - 7.5f, d = (dx * dx + dy * dy) / 64.0f;
      uint8_t* p = &spark.rgba[(y * 16 + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = d >= 1.0f ? 0 : static_cast<uint8_t>((1.0f - d) * 255.0f);
    }
  }
  WritePngFile("assets/spark.png", spark);

  scene->device = CreateBenchDevice();
  AudioSetManualMixing(true);
  CreateAssetManager();

  XmlNode document;
  TXmlNode root("file");
  document.Parse(kModel, "bench");
  ConvertXml(document, root);
  root.FlushChildren();
  TXmlNode* model = FirstChild(root);
  scene->system = new CParticleSystem(nullptr, "bench");
  scene->system->Load(*model);
  scene->system->Update(1.0f / 60.0f);  // creates them all
  scene->system->Update(1.0f / 60.0f);
  if (scene->system->GetParticleCount() != kParticles) {
    std::fprintf(stderr, "%d particles alive, not %d\n", scene->system->GetParticleCount(), kParticles);
    std::exit(1);
  }
  g_scene = scene;
  return scene;
}

// The two flags together give seconds per particle: a frame of 2 ms over 10,000 particles shows as
// 200 ns.
void PerParticle(benchmark::State& state) {
  state.counters["per_particle"] =
      benchmark::Counter(kParticles, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ParticleUpdate(benchmark::State& state) {
  TScene* scene = Scene();
  for (auto _ : state) {
    scene->system->Update(1.0f / 60.0f);
    benchmark::DoNotOptimize(scene->system->GetVertexCount());
  }
  // With fewer particles alive the time would still be divided by kParticles and look too good, so
  // the run is reported as an error instead.
  if (scene->system->GetParticleCount() != kParticles) state.SkipWithError("particles died during the run");
  PerParticle(state);
}

// No Update here, so the particles stay at one step for the whole run; the clear and the wait for
// the GPU are part of the measured time.
void BM_ParticleDraw(benchmark::State& state) {
  TScene* scene = Scene();
  for (auto _ : state) {
    scene->device->Clear(0xFF000000u);
    scene->system->Draw();
    WaitForGpu();
  }
  PerParticle(state);
}

void BM_ParticleFrame(benchmark::State& state) {
  TScene* scene = Scene();
  for (auto _ : state) {
    scene->device->Clear(0xFF000000u);
    scene->system->Update(1.0f / 60.0f);
    scene->system->Draw();
    WaitForGpu();
  }
  PerParticle(state);
  // Iterations over elapsed time, one iteration being one frame.
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Real time makes the rates count waiting and work on other threads, which the main thread's CPU
// time would leave out.
BENCHMARK(BM_ParticleUpdate)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_ParticleDraw)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
