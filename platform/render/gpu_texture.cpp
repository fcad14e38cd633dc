/*
 * Creates, fills, reads back and deletes GL textures, and keeps beside each one what is known of
 * its texels: their opacity, and whether they all hold one colour. Creation with pixels and every
 * upload hand the same pixels to GL and then to GpuRecordContents, while clears and draws into a
 * texture report through their own functions. When drawing, GpuSampledStandIn uses that knowledge
 * to swap a one-colour texture for a single texel. Work on an existing texture first checks that
 * it belongs to the present device, and uploads and read-backs send the queued draws that use it
 * before touching its texels.
 */
#include "platform/render/gpu_texture.h"

#include "platform/render/gpu_internal.h"
#include "platform/runtime/log.h"

namespace {

constexpr int32_t kMaxTextureSide = 8192;

// Without the test against 0, a texture that never got a generation would match while no device
// exists, as GpuGeneration() is 0 then too.
bool Current(const TGpuTexture* texture) {
  return texture && texture->generation != 0 && texture->generation == GpuGeneration();
}

// Empty rectangles are refused too, so GpuRecordContents can count on a first texel to read.
bool InRange(const TGpuTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height) {
  return x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= texture->width &&
         y + height <= texture->height;
}

// GL counts row length in texels, not bytes: a pitch of 1040 gives 260, and 0 means rows packed at
// the texture's width.
int32_t RowLength(int32_t width, int32_t pitchBytes) { return pitchBytes > 0 ? pitchBytes / 4 : width; }

// Texture unit 0 is the device's; other work on textures uses unit 1 and leaves unit 0 alone.
void BindForWork(GLuint name) {
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, name);
}
void EndWork() {
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace

int32_t GpuMaxTextureSide() {
  // Without a device there is no context to ask, so no GL call may be made here.
  if (GpuGeneration() == 0) return kMaxTextureSide;
  GLint driverLimit = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &driverLimit);
  // A driver limit of 16384 gives 8192, one of 4096 gives 4096, and a query that left 0 gives
  // 8192.
  return driverLimit > 0 && driverLimit < kMaxTextureSide ? driverLimit : kMaxTextureSide;
}

TGpuTexture* GpuCreateTexture(int32_t width, int32_t height, TGpuTextureFormat format, bool renderTarget,
                              const uint32_t* pixels, int32_t pitchBytes) {
  if (GpuGeneration() == 0) return nullptr;
  const int32_t maxSide = GpuMaxTextureSide();
  if (width <= 0 || height <= 0 || width > maxSide || height > maxSide) {
    LogError("Texture size %dx%d refused", width, height);
    return nullptr;
  }
  // A negative pitch fails here as well. For a width of 100 the smallest pitch accepted is 400.
  if (pitchBytes != 0 && pitchBytes < width * 4) {
    LogError("Texture row pitch %d is shorter than its width %d", pitchBytes, width);
    return nullptr;
  }
  auto* texture = new TGpuTexture;
  texture->width = width;
  texture->height = height;
  texture->format = format;
  texture->renderTarget = renderTarget;
  texture->generation = GpuGeneration();
  texture->opacity.Reset(width, height);
  if (format == TGpuTextureFormat::kXrgb) texture->opacity.SetAlwaysOpaque();
  glGenTextures(1, &texture->name);
  BindForWork(texture->name);
  // Only level 0 gets storage. Limiting the range to it keeps the texture complete even under a
  // mipmapping filter, which is GL's default for minifying.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // The swizzle acts on sampling only: the stored alpha byte stays as uploaded, so GpuReadTexture
  // has to set it itself.
  if (format == TGpuTextureFormat::kXrgb) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, pixels ? RowLength(width, pitchBytes) : 0);
  // BGRA with the reversed packed type reads each 32-bit value as 0xAARRGGBB, so ARGB pixels need
  // no conversion.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  if (!pixels) {
    // GL leaves new storage undefined; start transparent black.
    GLuint framebuffer = GpuTextureFramebuffer(texture);
    if (framebuffer) {
      // The clear borrows the draw framebuffer binding and the clear colour; both are put back so
      // that later drawing finds them as they were.
      GLint previous = 0;
      glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
      GLfloat clear[4];
      glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT);
      glClearColor(clear[0], clear[1], clear[2], clear[3]);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
    }
  }
  EndWork();
  if (pixels) GpuRecordContents(texture, 0, 0, width, height, pixels, RowLength(width, pitchBytes));
  return texture;
}

bool GpuUploadTexture(TGpuTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height,
                      const uint32_t* pixels, int32_t pitchBytes) {
  if (!Current(texture) || !pixels || !InRange(texture, x, y, width, height)) return false;
  if (pitchBytes != 0 && pitchBytes < width * 4) return false;
  // Draws still queued were meant to sample the old texels, or to land beneath the new ones, so
  // they must go out before the storage changes.
  GpuFlushIfUses(texture);
  BindForWork(texture->name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, RowLength(width, pitchBytes));
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  EndWork();
  GpuRecordContents(texture, x, y, width, height, pixels, RowLength(width, pitchBytes));
  return true;
}

bool GpuReadTexture(TGpuTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t* argbOut) {
  if (!Current(texture) || !argbOut || !InRange(texture, x, y, width, height)) return false;
  // Queued draws into this texture must reach it first, or the read would miss them.
  GpuFlushIfUses(texture);
  GLuint framebuffer = GpuTextureFramebuffer(texture);
  if (!framebuffer) return false;
  GLint previous = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(x, y, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argbOut);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (texture->format == TGpuTextureFormat::kXrgb) {
    for (size_t i = 0, n = size_t(width) * height; i < n; ++i) argbOut[i] |= 0xFF000000u;
  }
  return true;
}

namespace {

// The colour a texel shows: a texture without alpha samples every texel as opaque.
uint32_t SampledColour(const TGpuTexture* texture, uint32_t argb) {
  // Stored 0x00FF0000 and 0x80FF0000 both become 0xFFFF0000, so differing alpha bytes do not stop
  // an XRGB texture from counting as one colour.
  return texture->format == TGpuTextureFormat::kXrgb ? argb | 0xFF000000u : argb;
}

// Whether the rows hold `colour` in every texel.
bool AllOf(const TGpuTexture* texture, uint32_t colour, int32_t width, int32_t height, const uint32_t* argb,
           int32_t rowLength) {
  for (int32_t row = 0; row < height; ++row) {
    const uint32_t* texels = argb + size_t(row) * rowLength;
    for (int32_t column = 0; column < width; ++column)
      if (SampledColour(texture, texels[column]) != colour) return false;
  }
  return true;
}

void SetOneColour(TGpuTexture* texture, bool oneColour, uint32_t colour) {
  // Setting what is already recorded returns early, so filling again with the same colour does not
  // force queued draws out.
  if (texture->oneColour == oneColour && texture->colour == colour) return;
  texture->oneColour = oneColour;
  texture->colour = colour;
  GpuTextureSamplingChanged(texture);
}

}  // namespace

void GpuRecordContents(TGpuTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height, const uint32_t* argb,
                       int32_t rowLength) {
  texture->opacity.Record(x, y, width, height, argb, rowLength);
  // A whole upload decides anew; a part keeps the texture one colour only in that colour.
  const bool whole = x == 0 && y == 0 && width == texture->width && height == texture->height;
  if (texture->width * texture->height == 1) {  // its own stand-in: the colour is only noted
    texture->colour = SampledColour(texture, argb[0]);
    return;
  }
  // A part cannot make a texture one colour, since the rest may differ. In a texture all
  // 0xFF000000, a part of that value changes nothing, while a single 0xFF000001 in it ends the
  // one-colour state.
  if (!whole && !texture->oneColour) return;
  const uint32_t colour = whole ? SampledColour(texture, argb[0]) : texture->colour;
  SetOneColour(texture, AllOf(texture, colour, width, height, argb, rowLength), colour);
}

void GpuForgetContents(TGpuTexture* texture) {
  texture->opacity.Forget();
  if (texture->oneColour) SetOneColour(texture, false, 0);
}

void GpuClearedContents(TGpuTexture* texture, uint32_t argb) {
  // Forgetting comes first, since it would otherwise discard the alpha recorded next. The texture
  // is not marked one colour, even though the clear made it so.
  GpuForgetContents(texture);
  texture->opacity.Fill(argb >> 24);
}

void GpuDrawnInto(TGpuTexture* texture, int32_t column0, int32_t column1, int32_t row0, int32_t row1) {
  if (texture->oneColour) {
    GpuForgetContents(texture);
    return;
  }
  texture->opacity.Touch(column0, column1, row0, row1);
}

TGpuTexture* GpuSampledStandIn(TGpuTexture* texture) {
  if (!texture || !texture->oneColour) return texture;
  TGpuTexture*& single = texture->single;
  if (single && !Current(single)) {
    GpuDeleteTexture(single);
    single = nullptr;
  }
  if (!single) {
    single = GpuCreateTexture(1, 1, texture->format, false, &texture->colour);
  } else if (single->colour != texture->colour) {
    GpuUploadTexture(single, 0, 0, 1, 1, &texture->colour);
  }
  return single ? single : texture;
}

void GpuDeleteTexture(TGpuTexture* texture) {
  if (!texture) return;
  // Names from an older device may now belong to other objects in the new context, so for such a
  // texture only the memory is freed.
  if (Current(texture)) {
    GpuForgetTexture(texture);  // queued draws that sample its stand-in go out first
    if (texture->framebuffer) glDeleteFramebuffers(1, &texture->framebuffer);
    glDeleteTextures(1, &texture->name);
  }
  GpuDeleteTexture(texture->single);
  delete texture;
}

int32_t GpuTextureWidth(const TGpuTexture* texture) { return texture ? texture->width : 0; }
int32_t GpuTextureHeight(const TGpuTexture* texture) { return texture ? texture->height : 0; }

// Not limited to render targets: read-back and the first clear of an empty texture need a
// framebuffer too.
GLuint GpuTextureFramebuffer(TGpuTexture* texture) {
  if (!Current(texture)) return 0;
  if (texture->framebuffer) return texture->framebuffer;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &texture->framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, texture->framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->name, 0);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  // Resetting the name to 0 tells callers it failed and lets a later call try again.
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    LogError("A %dx%d texture cannot be drawn into (status 0x%x)", texture->width, texture->height, status);
    glDeleteFramebuffers(1, &texture->framebuffer);
    texture->framebuffer = 0;
  }
  return texture->framebuffer;
}
