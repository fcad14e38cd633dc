// One frame of an animator with 1,000 plain value models (500 floats, 500 vectors),
// each driven by a cyclic spline function of two or eight keys, and a set of timed
// events (plain and cyclic) that write values as the clock passes them. Reports the
// frame's cost per model and per running function, and the cost of one function
// update alone.
//
// Then what must grow linearly with the size of an animation, at 1,000 and 10,000:
// starting an animation (each function takes its model over by name, and as many
// events fire at once, each writing a model found by name), and reading a ".ban" of
// sprite records (the animator made, filled and destroyed). main prints the ratio of
// the two sizes; linear is 10.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "anim/core/animation.h"
#include "anim/core/animator.h"
#include "anim/models/sprite_model_keywords.h"
#include "bench/bench_times.h"
#include "engine/binary/binary.h"

namespace {

constexpr int kModels = 1000;
constexpr int kEvents = 100;
constexpr float kFrame = 1.0f / 60.0f;

void AddKeys1D(CAnimFunction1D& f, int keys, int seed) {
  for (int k = 0; k < keys; ++k) f.spline.AddPoint(k * 0.25f, static_cast<float>((k * 7 + seed) % 13));
}

void AddKeys2D(CAnimFunction2D& f, int keys, int seed) {
  for (int k = 0; k < keys; ++k) {
    f.spline.AddPoint(k * 0.25f, 0.5f, static_cast<float>((k * 5 + seed) % 11), static_cast<float>((k * 3 + seed) % 17));
  }
}

// Builds the animator and starts its one animation.
std::unique_ptr<CAnimator> BuildAnimator(int keys) {
  auto animator = std::make_unique<CAnimator>();
  CAnimator::CAnim* anim = animator->AddAnimation("run");
  for (int i = 0; i < kModels; ++i) {
    const std::string name = "m" + std::to_string(i);
    const bool vector = i % 2 == 1;
    if (vector) {
      animator->Models().push_back(new CVectorAnimModel(name));
      auto* f = static_cast<CAnimFunction2D*>(anim->AddFunction("2d", "f" + std::to_string(i)));
      f->SetTargetPath(name);
      f->cycle = true;
      AddKeys2D(*f, keys, i);
    } else {
      animator->Models().push_back(new CFloatAnimModel(name));
      auto* f = static_cast<CAnimFunction1D*>(anim->AddFunction("1d", "f" + std::to_string(i)));
      f->SetTargetPath(name);
      f->cycle = true;
      f->linear = i % 4 == 2;
      AddKeys1D(*f, keys, i);
    }
  }
  for (int e = 0; e < kEvents; ++e) {
    auto event = std::make_unique<CAnimEvent>();
    event->t = 0.01f * e;
    event->cycle = e % 2 == 0;
    event->cycle_time = 0.5f;
    const std::string target = "m" + std::to_string(e * 10);
    event->AddSetValue(target, static_cast<float>(e), "");
    event->AddSetValue2d("m" + std::to_string(e * 10 + 1), "", 1, 2);
    anim->AddEvent(std::move(event));
  }
  animator->SetAnimation("run");
  return animator;
}

void BM_AnimatorFrame(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  std::unique_ptr<CAnimator> animator = BuildAnimator(keys);
  const size_t functions = animator->RunningFunctions().size();
  for (auto _ : state) {
    animator->Update(kFrame);
    benchmark::ClobberMemory();
  }
  state.counters["per_model"] =
      benchmark::Counter(kModels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["per_function"] = benchmark::Counter(static_cast<double>(functions),
                                                      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["functions"] = static_cast<double>(functions);
}
BENCHMARK(BM_AnimatorFrame)->ArgName("keys")->Arg(2)->Arg(8);

// One function's update alone, writing into its handle.
template <class F, class H>
void BM_FunctionUpdate(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  CAnimator animator;
  animator.Models().push_back(new H("v"));
  auto* f = static_cast<F*>(animator.AddAnimation("run")->AddFunction(std::is_same_v<F, CAnimFunction1D> ? "1d" : "2d", "f"));
  f->SetTargetPath("v");
  f->cycle = true;
  if constexpr (std::is_same_v<F, CAnimFunction1D>) {
    AddKeys1D(*f, keys, 3);
  } else {
    AddKeys2D(*f, keys, 3);
  }
  animator.SetAnimation("run");
  for (auto _ : state) {
    f->Update(kFrame);
    benchmark::DoNotOptimize(f->value);
  }
}
BENCHMARK_TEMPLATE(BM_FunctionUpdate, CAnimFunction1D, CFloatAnimModel)->ArgName("keys")->Arg(2)->Arg(8);
BENCHMARK_TEMPLATE(BM_FunctionUpdate, CAnimFunction2D, CVectorAnimModel)->ArgName("keys")->Arg(2)->Arg(8);

// An animation of `size` functions and `size` events at time 0 over as many models.
std::unique_ptr<CAnimator> BuildWideAnimation(int size) {
  auto animator = std::make_unique<CAnimator>();
  CAnimator::CAnim* anim = animator->AddAnimation("start");
  for (int i = 0; i < size; ++i) {
    const std::string name = "m" + std::to_string(i);
    animator->Models().push_back(new CFloatAnimModel(name));
    auto* f = static_cast<CAnimFunction1D*>(anim->AddFunction("1d", "f" + std::to_string(i)));
    f->SetTargetPath(name);
    AddKeys1D(*f, 2, i);
    auto event = std::make_unique<CAnimEvent>();
    event->AddSetValue(name, static_cast<float>(i), "");
    anim->AddEvent(std::move(event));
  }
  return animator;
}

void BM_AnimationStart(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  std::unique_ptr<CAnimator> animator = BuildWideAnimation(size);
  for (auto _ : state) {
    animator->SetAnimation("start");
    benchmark::ClobberMemory();
  }
  state.counters["per_function"] =
      benchmark::Counter(size, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimationStart)->ArgName("functions")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A ".ban" payload of `records` untextured sprite models, each placed at a point.
std::vector<uint8_t> SpriteRecords(int records) {
  SBinary out;
  for (int i = 0; i < records; ++i) {
    out.WriteByte(1);  // a model record
    out.WriteByte(1);  // of a sprite
    out.WriteString("s" + std::to_string(i));
    out.WriteByte(1);  // no texture
    for (float value : {static_cast<float>(i % 1024), static_cast<float>(i % 768)}) {
      out.WriteByte(0);
      out.WriteFloat(value);
    }
    for (int absent = 0; absent < 3; ++absent) out.WriteByte(1);  // scale, angle, alpha
    out.WriteByte(0);
    out.WriteByte(1);  // no pivot
    out.WriteByte(1);
  }
  return std::vector<uint8_t>(out.Data(), out.Data() + out.Size());
}

void BM_ReadBan(benchmark::State& state) {
  RegisterSpriteModels();
  const int records = static_cast<int>(state.range(0));
  const std::vector<uint8_t> payload = SpriteRecords(records);
  for (auto _ : state) {
    SBinary data;
    data.Attach(payload.data(), static_cast<int32_t>(payload.size()));
    CAnimator animator;
    if (!animator.LoadBinary(data) || animator.Models().size() != static_cast<size_t>(records)) {
      state.SkipWithError("the payload was not read whole");
      break;
    }
  }
  state.counters["per_record"] =
      benchmark::Counter(records, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadBan)->ArgName("records")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  TTimeKeepingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const char* name : {"BM_AnimationStart/functions:", "BM_ReadBan/records:"}) {
    const double small = reporter.Seconds(std::string(name) + "1000");
    const double large = reporter.Seconds(std::string(name) + "10000");
    if (small > 0.0 && large > 0.0) {
      std::printf("%s 1,000: %.3f ms, 10,000: %.3f ms, ratio %.1f (linear: 10)\n", name, small * 1e3, large * 1e3,
                  large / small);
    }
  }
  benchmark::Shutdown();
  return 0;
}
