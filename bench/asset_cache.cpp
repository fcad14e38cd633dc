// Texture requests against a warm cache (file textures and atlas items), and the
// per-frame release pass over pools of 1,000 cached textures with a few released each
// frame. Runs without a GPU device: only the cache work is measured.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/asset_manager.h"
#include "engine/assets/image_file.h"
#include "engine/assets/texture.h"
#include "engine/assets/texture_pool.h"
#include "platform/audio/audio.h"

namespace {

constexpr int kTextures = 1000;

// A folder of small pictures and one atlas, made once and used as the working folder.
struct Tree {
  std::filesystem::path root;
  Tree() {
    root = std::filesystem::temp_directory_path() / "kv_bench_assets";
    std::filesystem::create_directories(root / "assets/pics");
    TImage image;
    image.width = image.height = 4;
    image.hasAlpha = true;
    image.rgba.assign(64, 0xFF);
    for (int i = 0; i < kTextures; ++i) {
      WritePngFile((root / ("assets/pics/p" + std::to_string(i) + ".png")).string(), image);
    }
    WritePngFile((root / "assets/pics/page.png").string(), image);
    std::string batch = "<BATCH name=\"page\">";
    for (int i = 0; i < 100; ++i) {
      batch += "<ITEM id=\"item" + std::to_string(i) + "\" left=\"0\" top=\"0\" right=\"2\" bottom=\"2\"/>";
    }
    batch += "</BATCH>";
    FILE* file = std::fopen((root / "assets/pics/batch.xml").string().c_str(), "wb");
    std::fwrite(batch.data(), 1, batch.size(), file);
    std::fclose(file);
    std::filesystem::current_path(root);
    AudioSetManualMixing(true);
    CreateAssetManager();
  }
  ~Tree() {
    ShutdownAssetManager();
    std::filesystem::remove_all(root);
  }
};

Tree& Shared() {
  static Tree tree;
  return tree;
}

void BM_CachedFileTexture(benchmark::State& state) {
  Shared();
  TTexturePool& pool = *GetAssetManager()->GetGlobalPool();
  std::vector<TSafePointer<TTexture*>> keep;
  for (int i = 0; i < kTextures; ++i) keep.push_back(pool.GetTexture("pics/p" + std::to_string(i)));
  int i = 0;
  for (auto _ : state) {
    TSafePointer<TTexture*> texture = pool.GetTexture("pics/p" + std::to_string(i++ % kTextures));
    benchmark::DoNotOptimize(texture.Get());
  }
}
BENCHMARK(BM_CachedFileTexture);

// An atlas item asked for with "apng": no file is opened.
void BM_AtlasItemByApng(benchmark::State& state) {
  Shared();
  TTexturePool& pool = *GetAssetManager()->GetGlobalPool();
  int i = 0;
  for (auto _ : state) {
    TSafePointer<TTexture*> texture = pool.GetTexture("pics/item" + std::to_string(i++ % 100) + ".apng");
    benchmark::DoNotOptimize(texture.aux);
  }
}
BENCHMARK(BM_AtlasItemByApng);

// The release pass of a frame in which `range(0)` of 1,000 held textures lost their
// last pointer and were taken again before the pass.
void BM_ReleasePass(benchmark::State& state) {
  Shared();
  TTexturePool& pool = *GetAssetManager()->GetGlobalPool();
  std::vector<TSafePointer<TTexture*>> keep;
  for (int i = 0; i < kTextures; ++i) keep.push_back(pool.GetTexture("pics/p" + std::to_string(i)));
  const int dropped = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < dropped; ++i) {
      TTexture* texture = keep[i].Get();
      keep[i] = nullptr;
      keep[i] = texture;
    }
    state.ResumeTiming();
    ReleaseUnusedAssets();
  }
}
BENCHMARK(BM_ReleasePass)->Arg(0)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();
