#pragma once
// The area in pixels a triangle covers on a target, for the drawing benchmarks' count of
// the pixels sent to the rasterizer: the triangle cut by the enabled clip planes (world
// space), brought to the target by the view-projection and cut by the target's edges.

#include <cstdint>

#include "platform/render/gpu_device.h"

struct TPixelCountState {
  const float* world;           // row-major, row-vector convention (16 floats)
  const float* viewProjection;  // view × projection
  const float* planes;          // 4 × (a, b, c, d)
  uint32_t planeMask;
  int32_t width, height;  // the target
};

double TrianglePixelArea(const TPixelCountState& state, const TGpuVertex& a, const TGpuVertex& b, const TGpuVertex& c);
