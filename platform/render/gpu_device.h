#pragma once
// The GPU device: OpenGL 3.3 core with the drawing rules the engine was written for.
//
//  - Vertices are 24 bytes: x, y, z (f32), colour (u32 ARGB), u, v (f32).
//  - Matrices are row-major, row-vector convention: a point is p × world × view × proj.
//  - Pixel centres lie on integer coordinates (a quad from -0.5 to 63.5 covers exactly
//    pixels 0..63), logical y grows downward, and a render texture keeps its row 0 at
//    the top like a loaded image.
//  - Colour and alpha are texture × vertex colour; with no texture bound a white texel
//    is used. Blend mode 0: SRCALPHA / INVSRCALPHA, 1: SRCALPHA / ONE; alpha is always
//    ONE / INVSRCALPHA. Filter 0 nearest, 1 linear; no mipmaps. A draw whose texture
//    coordinates stay within 0..1 samples clamped to the edge; one reaching beyond repeats.
//  - Up to four clip planes in world space (after the world transform, before view):
//    a point is kept where a·x + b·y + c·z + d ≥ 0 for every enabled plane.
//  - No depth test and no face culling.
//
// Draws are queued and consecutive draws with equal state go to the GPU as one draw.
// State setters only record what is wanted; a draw compares it with the state of the
// queued draws and sends the queue only when they really differ, so a change undone
// before the next draw breaks nothing.
// Vertex data is copied when GpuDraw is called, so callers may reuse their memory at
// once. Anything that needs the picture (present, read-back, a target switch, texture
// upload or deletion) sends the queue first.

#include <cstdint>

struct SDL_Window;
struct TGpuTexture;

struct TGpuVertex {
  float x, y, z;
  uint32_t colour;  // ARGB, alpha in the top byte
  float u, v;
};
static_assert(sizeof(TGpuVertex) == 24, "the GPU vertex is 24 bytes");

enum class TGpuResult : int32_t { kOk = 0, kLost = 1, kNotReset = 2 };

// The window to draw into; it must have been created with SDL_WINDOW_OPENGL and must
// outlive the device. Without one, GpuCreateDevice makes a hidden window of its own
// (tests, benchmarks, headless runs).
void GpuUseWindow(SDL_Window* window);
// The window given to GpuUseWindow is about to be destroyed: a device made later makes
// a window of its own instead of drawing into the destroyed one.
void GpuForgetWindow(SDL_Window* window);
// The GL attributes a window needs before creation (call before SDL_CreateWindow).
// Also keeps the software rasterizer on the drawing thread (see
// KeepSoftwareRasterizerOnOneThread).
void GpuPrepareWindowAttributes();
// Mesa's software rasterizer, run with worker threads, can free a finished batch's fence
// on the drawing thread while the worker that finished it is still unlocking it: the
// drawing thread sees the fence done by reading its count without the lock, recycles
// the batch and drops the last reference, and the worker's unlock then writes into
// freed, perhaps reused, heap memory. The damage is rare (the worker must be held up
// between the count and the unlock, as on a busy machine) and shows much later as a
// crash inside the allocator. So its worker threads are left out (LP_NUM_THREADS=0)
// unless the environment sets LP_NUM_THREADS; other drivers ignore the variable. Fences
// of the program's own, held over every batch, only make it rarer: the driver's wait
// returns without the fence's lock when the count already reads complete, and the driver
// ends batches by itself in the middle of a draw. Call before the driver is loaded, and
// before other threads start.
void KeepSoftwareRasterizerOnOneThread();
// Creates the context, shaders and samplers. False (and logged) when OpenGL 3.3 core is
// not available. Calling it while a device exists does nothing and returns true.
bool GpuCreateDevice();
void GpuDestroyDevice();
// True when presenting waits for the display's refresh (vsync took effect).
bool GpuSwapWaitsForDisplay();

// Size of the drawable area of the window (the back buffer) in pixels.
void GpuBackBufferSize(int32_t* width, int32_t* height);

// Shows the back buffer. Reports kLost while the device is lost.
TGpuResult GpuPresent();
// kNotReset once a lost device may be reset, kOk otherwise.
TGpuResult GpuTestCooperativeLevel();
// Makes the device usable again after a loss; keeps every texture.
void GpuReset();
// Test switch: the next present reports a lost device.
void GpuSimulateDeviceLost();

// Clears the whole current target to an ARGB colour.
void GpuClear(uint32_t argb);

// Scenes have no GPU meaning; they are counted so tests can see the pairs.
void GpuBeginScene();
void GpuEndScene();
int32_t GpuSceneCount();  // completed BeginScene/EndScene pairs since creation

// State, taken up by the next draw. GpuBoundTexture reports the texture last asked for.
void GpuSetTransforms(const float world[16], const float view[16], const float projection[16]);
// planes: count × (a, b, c, d); enabledMask bit i enables plane i (at most 4 planes).
void GpuSetClipPlanes(const float planes[16], uint32_t enabledMask);
void GpuSetBlendMode(int32_t mode);
void GpuSetFilterMode(int32_t mode);
void GpuBindTexture(TGpuTexture* texture);  // null: untextured (white texel)
TGpuTexture* GpuBoundTexture();

// Triangle list (kind 0) or strip (kind 1) of primitiveCount triangles from
// vertices[first]. Other kinds draw nothing.
void GpuDraw(const TGpuVertex* vertices, int32_t first, int32_t kind, int32_t primitiveCount);
// Sends queued draws to the GPU now.
void GpuFlush();
int32_t GpuDrawCallCount();  // GPU draw calls issued since creation
// Draws of one colour over a quarter of the target or more (a dimming layer) sent with
// a program that takes the colour as a uniform, since the device was made.
int32_t GpuOneColourDrawCount();

// For the drawing benchmarks: while counting is on, every triangle a draw sends adds the
// pixels it covers, cut by the clip planes and the current target's edges, to a total
// that turning counting on starts from zero. Off by default (it costs work per vertex).
void GpuCountPixels(bool on);
double GpuPixelsSent();
// Of those, the pixels of draws that blend: a draw at full alpha of only opaque texels in
// blend mode 0 goes without blending (the same pixels, less work for the rasterizer).
double GpuPixelsBlended();

// Render targets: null is the window's back buffer. The viewport follows the target.
void GpuSetRenderTarget(TGpuTexture* texture);
TGpuTexture* GpuRenderTarget();

// The window's back buffer kept aside and put back whole: a copy of its pixels into a
// render-target texture of its size, and from one. False, nothing copied, without a
// device, while a texture is the target, or for a texture of another size.
bool GpuCopyBackBufferTo(TGpuTexture* texture);
bool GpuCopyBackBufferFrom(TGpuTexture* texture);

// Reads a rectangle of the current target as ARGB values, row 0 at the top.
void GpuReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t* argbOut);
