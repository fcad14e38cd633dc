// Binary animation payloads (".ban"): any input must load completely or be refused
// whole, and what loaded must run and draw.

#include <cstdint>
#include <vector>

#include "anim/core/animator.h"
#include "engine/binary/binary.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so reading one byte too far is caught.
  std::vector<uint8_t> bytes(data, data + size);
  SBinary buffer;
  buffer.Attach(bytes.data(), static_cast<int32_t>(bytes.size()));
  CAnimator animator;
  if (!animator.LoadBinary(buffer) && !animator.Models().empty()) std::abort();
  for (const char* name : {"", "go", "show", "a"}) {
    animator.SetAnimation(name);
    animator.Update(0.25f);
    animator.Draw();
  }
  return 0;
}
