// Binary animation payloads (".ban"): any input must load completely or be refused
// whole, and what loaded must run and draw.

#include <cstdint>

#include "anim/core/animator.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TExactInput exact(data, size);
  SBinary& buffer = exact.binary;
  CAnimator animator;
  if (!animator.LoadBinary(buffer) && !animator.Models().empty()) std::abort();
  for (const char* name : {"", "go", "show", "a"}) {
    animator.SetAnimation(name);
    animator.Update(0.25f);
    animator.Draw();
  }
  return 0;
}
