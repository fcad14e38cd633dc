#pragma once
// GPU textures: one mip level, 32 bits per pixel.
//
// Pixels cross this interface as 32-bit ARGB values (alpha in the top byte), that is
// the bytes B, G, R, A in memory: the order of a D3D-style A8R8G8B8 surface. Row 0 is
// the top row of the image, and texture coordinate v = 0 samples it.
//
// A texture of format kXrgb ignores the stored alpha byte and samples as opaque.
// Textures made with renderTarget = true can be drawn into (GpuSetRenderTarget); every
// texture can be uploaded to and read back.

#include <cstdint>

struct TGpuTexture;

enum class TGpuTextureFormat : int32_t { kArgb = 0, kXrgb = 1 };

// Creates a texture of width × height. pixels (may be null: contents then transparent
// black) holds height rows of width ARGB values, pitchBytes apart (0: width × 4).
// Null when the device does not exist or the size is not positive or too large.
TGpuTexture* GpuCreateTexture(int32_t width, int32_t height, TGpuTextureFormat format, bool renderTarget,
                              const uint32_t* pixels = nullptr, int32_t pitchBytes = 0);
// Replaces the rectangle (x, y, width, height) with ARGB rows pitchBytes apart
// (0: width × 4). Out-of-range rectangles are refused (false).
bool GpuUploadTexture(TGpuTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height,
                      const uint32_t* pixels, int32_t pitchBytes = 0);
// Reads the rectangle back as ARGB values, row 0 at the top. False when out of range.
bool GpuReadTexture(TGpuTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t* argbOut);
void GpuDeleteTexture(TGpuTexture* texture);
// The longest side a texture may have on this device (the driver's limit, at most 8192).
int32_t GpuMaxTextureSide();

int32_t GpuTextureWidth(const TGpuTexture* texture);
int32_t GpuTextureHeight(const TGpuTexture* texture);
