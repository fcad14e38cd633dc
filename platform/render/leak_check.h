#pragma once
// Help for the leak checker of sanitizer builds around the GL driver.
//
// The software GL driver keeps a few blocks for the process's life that it allocates
// from generated code, where the leak checker sees no library name to suppress. Calls
// that may make them run inside a TDriverAllocations scope.
//
// The first GL window loads the driver and the libraries behind it; the last one to go
// unloads them, and the blocks they keep for the process's life would then be reported
// as leaks of an unknown module, in sizes and numbers that depend on the machine's
// hardware. KeepLoadedLibraries(), called once a GL window exists, keeps every library
// loaded so far mapped until the process exits: their globals still reach those blocks
// and their names still mark the rest. It does nothing in builds without the checker.

#include "platform/runtime/sanitizer_build.h"

void KeepLoadedLibraries();

#if defined(KV_ADDRESS_SANITIZER)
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
