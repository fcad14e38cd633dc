#pragma once
// The render device of the drawing benchmarks: 1024 x 768 logical pixels, no vsync.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/render/render_device.h"
#include "platform/render/gpu_device.h"

// Makes the device (the program stops without one) and maps the screen one to one.
inline TRenderDevice* CreateBenchDevice() {
  auto* device = new TRenderDevice;
  SetRenderDevice(device);
  if (!CreateDevice(device)) {
    std::fprintf(stderr, "no render device\n");
    std::exit(1);
  }
  SDL_GL_SetSwapInterval(0);
  TMatrix4 view;
  view.Translate(-0.5f, -0.5f);
  device->SetTransforms(TMatrix4(), OrthoProjection(1024.0f, 768.0f), view);
  device->SetClipRect(TQuad(0.0f, 0.0f, 1024.0f, 768.0f));
  return device;
}

// Waits for the GPU: reading a pixel back needs the finished picture.
inline void WaitForGpu() {
  uint32_t pixel = 0;
  GpuReadPixels(0, 0, 1, 1, &pixel);
  benchmark::DoNotOptimize(pixel);
}
