#pragma once
// Shared between the GPU device and texture files only.

#include <epoxy/gl.h>

#include <cstdint>

#include "platform/render/gpu_texture.h"
#include "platform/render/texel_opacity.h"

struct TGpuTexture {
  GLuint name = 0;
  GLuint framebuffer = 0;  // made on first use as a render target
  int32_t width = 0;
  int32_t height = 0;
  TGpuTextureFormat format = TGpuTextureFormat::kArgb;
  bool renderTarget = false;
  uint32_t generation = 0;  // the device it belongs to; names of an older device are void
  TTexelOpacity opacity;    // what its texels' alpha is known to be
};

// Changes with every device creation; 0 while no device exists.
uint32_t GpuGeneration();

// Sends queued draws when they use the texture or draw into it.
void GpuFlushIfUses(const TGpuTexture* texture);
// Forgets the texture wherever the device still refers to it (before deletion).
void GpuForgetTexture(const TGpuTexture* texture);
// The texture's framebuffer, made on first use; 0 when the texture cannot be one.
GLuint GpuTextureFramebuffer(TGpuTexture* texture);
