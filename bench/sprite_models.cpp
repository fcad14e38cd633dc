// Sprite models without a device: one frame of 1,000 models whose handles change
// every frame (the copy into the sprite and its transform), the same frame when
// nothing moves (the comparisons alone), and reading a ".ban" payload of 1,000 sprite
// records and one animation with a function per model.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "anim/core/animator.h"
#include "anim/models/sprite_anim_model.h"
#include "engine/binary/binary.h"

namespace {

constexpr int kModels = 1000;

// A prefix and a number (appended, which keeps GCC 12's -Wrestrict quiet).
std::string Numbered(const char* prefix, int i) {
  std::string name = prefix;
  name += std::to_string(i);
  return name;
}

std::unique_ptr<CAnimator> BuildSprites() {
  auto animator = std::make_unique<CAnimator>();
  for (int i = 0; i < kModels; ++i) animator->Models().push_back(new CSpriteAnimModel(animator.get(), Numbered("s", i)));
  return animator;
}

void BM_SpriteModelsMoving(benchmark::State& state) {
  auto animator = BuildSprites();
  float t = 0.0f;
  for (auto _ : state) {
    t += 1.0f / 60.0f;
    for (CHandle* handle : animator->Models()) {
      auto* m = static_cast<CSpriteAnimModel*>(handle);
      m->pos.SetValue(TVec2(t, t * 0.5f));
      m->angle.SetValue(t);
      m->trans.SetValue(0.5f);
    }
    animator->Update(1.0f / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * kModels);
}
BENCHMARK(BM_SpriteModelsMoving);

void BM_SpriteModelsStill(benchmark::State& state) {
  auto animator = BuildSprites();
  animator->Update(0.0f);
  for (auto _ : state) animator->Update(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * kModels);
}
BENCHMARK(BM_SpriteModelsStill);

std::vector<uint8_t> BuildPayload() {
  SBinary out;
  for (int i = 0; i < kModels; ++i) {
    out.WriteByte(1);
    out.WriteByte(1);
    out.WriteString(Numbered("s", i));
    out.WriteByte(1);  // no texture
    for (float v : {static_cast<float>(i), 384.0f, 1.0f, 0.0f, 1.0f}) {
      out.WriteByte(0);
      out.WriteFloat(v);
    }
    out.WriteByte(0);
    out.WriteByte(1);
    out.WriteByte(1);
  }
  out.WriteByte(2);
  out.WriteString("run");
  out.WriteByte(1);
  out.WriteByte(1);
  for (int i = 0; i < kModels; ++i) {
    out.WriteByte(2);
    out.WriteString(Numbered("f", i));
    out.WriteByte(1);
    out.WriteString(Numbered("s", i) + ".trans");
    out.WriteByte(1);
    out.WriteByte(1);
    for (int k = 0; k < 3; ++k) {
      out.WriteByte(1);
      out.WriteFloat(k * 0.5f);
      out.WriteFloat(k % 2 == 0 ? 1.0f : 0.0f);
      out.WriteByte(1);
    }
    out.WriteByte(0);
  }
  out.WriteByte(0);
  return out.CopyOut();
}

void BM_BanRead(benchmark::State& state) {
  const std::vector<uint8_t> payload = BuildPayload();
  for (auto _ : state) {
    CAnimator animator;
    SBinary data;
    data.Attach(payload.data(), static_cast<int32_t>(payload.size()));
    if (!animator.LoadBinary(data)) state.SkipWithError("payload refused");
    benchmark::DoNotOptimize(animator.Models().size());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(payload.size()));
}
BENCHMARK(BM_BanRead);

}  // namespace

BENCHMARK_MAIN();
