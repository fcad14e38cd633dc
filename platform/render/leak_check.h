#pragma once
// The software GL driver keeps a few blocks for the process's life that it allocates
// from generated code, where the leak checker sees no library name to suppress. Calls
// that may make them run inside a TDriverAllocations scope.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
struct TDriverAllocations {
  TDriverAllocations() { __lsan_disable(); }
  ~TDriverAllocations() { __lsan_enable(); }
  TDriverAllocations(const TDriverAllocations&) = delete;
  TDriverAllocations& operator=(const TDriverAllocations&) = delete;
};
#else
struct TDriverAllocations {
  TDriverAllocations() {}
};
#endif
