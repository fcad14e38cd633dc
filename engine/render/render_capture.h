#pragma once
// The render device's capture textures, held by safe pointers so that a texture
// deleted elsewhere is simply gone.

#include "engine/assets/texture.h"
#include "engine/render/render_device.h"
#include "engine/safe/safe_pointer.h"

struct TRenderDevice::TCapture {
  TSafePointer<TTexture*> texture;  // also the one BeginRenderTarget sets
  TSafePointer<TTexture*> firstCopy;
  TSafePointer<TTexture*> secondCopy;
};
