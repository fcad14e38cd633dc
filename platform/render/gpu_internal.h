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
  // Every texel is known to hold `colour` (a plain fill, like a dimming layer): draws then
  // sample `single`, one texel of that colour made on first use, nearest. Each fragment
  // gets the same colour as from the whole texture, without reading megabytes of it or
  // filtering four equal texels.
  bool oneColour = false;
  uint32_t colour = 0;
  TGpuTexture* single = nullptr;
};

// Changes with every device creation; 0 while no device exists.
uint32_t GpuGeneration();

// Records what the pixels written at (x, y) make known of the texture's contents.
void GpuRecordContents(TGpuTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height, const uint32_t* argb,
                       int32_t rowLength);
// The texture's contents are no longer known (it was drawn into or copied into).
void GpuForgetContents(TGpuTexture* texture);
// The texture was cleared to an ARGB colour.
void GpuClearedContents(TGpuTexture* texture, uint32_t argb);
// The texels of columns column0..column1 and rows row0..row1 (a rectangle that holds all a
// draw into the texture covers) were drawn into: what the rest holds stays known.
void GpuDrawnInto(TGpuTexture* texture, int32_t column0, int32_t column1, int32_t row0, int32_t row1);
// The texture that stands for `texture` when drawing: its single texel when it is one
// colour, else itself.
TGpuTexture* GpuSampledStandIn(TGpuTexture* texture);

// The texture now stands in for itself otherwise (it became one colour or stopped being
// one): queued draws that sample it go out, and it is bound anew.
void GpuTextureSamplingChanged(const TGpuTexture* texture);

// Sends queued draws when they use the texture or draw into it.
void GpuFlushIfUses(const TGpuTexture* texture);
// Forgets the texture wherever the device still refers to it (before deletion).
void GpuForgetTexture(const TGpuTexture* texture);
// The texture's framebuffer, made on first use; 0 when the texture cannot be one.
GLuint GpuTextureFramebuffer(TGpuTexture* texture);
