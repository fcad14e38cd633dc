#include "platform/render/gpu_device.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/render/frame_capture.h"
#include "platform/render/gpu_internal.h"
#include "platform/render/leak_check.h"
#include "platform/render/pixel_count.h"
#include "platform/runtime/log.h"
#include "platform/window/display_presence.h"

namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColour;
layout(location = 2) in vec2 aUv;
uniform mat4 uWorld;
uniform mat4 uViewProj;
uniform vec4 uPlanes[4];
uniform vec3 uAdjust;  // x: half a pixel in clip units; y: y sign; z: half a pixel in y
out vec4 vColour;
out vec2 vUv;
out float gl_ClipDistance[4];
void main() {
  vec4 w = uWorld * vec4(aPos, 1.0);
  for (int i = 0; i < 4; ++i) gl_ClipDistance[i] = dot(uPlanes[i], w);
  vec4 p = uViewProj * w;
  // Pixel centres on integer coordinates, and depth 0..w mapped to -w..w.
  p.x += uAdjust.x * p.w;
  p.y = uAdjust.y * p.y + uAdjust.z * p.w;
  p.z = 2.0 * p.z - p.w;
  gl_Position = p;
  vColour = aColour;
  vUv = aUv;
}
)";

const char* kFragmentShader = R"(#version 330 core
uniform sampler2D uTexture;
in vec4 vColour;
in vec2 vUv;
out vec4 oColour;
void main() { oColour = texture(uTexture, vUv) * vColour; }
)";

// A large draw of one colour (a dimming layer over the screen): the colour comes as a
// uniform, the same value the plain shader computes from the texel and the vertex
// colour, so the rasterizer neither interpolates nor samples for each of its pixels.
const char* kOneColourFragmentShader = R"(#version 330 core
uniform vec4 uColour;
out vec4 oColour;
void main() { oColour = uColour; }
)";

// A linked program and its uniforms' locations.
struct TProgram {
  GLuint name = 0;
  GLint uWorld = -1, uViewProj = -1, uPlanes = -1, uAdjust = -1, uTexture = -1, uColour = -1;
};

struct TDrawState {
  float world[16], view[16], projection[16];
  float planes[16] = {};
  uint32_t planeMask = 0;
  int32_t blend = 0;
  bool opaque = false;  // the draw covers what lies beneath: blending is off
  int32_t filter = 0;
  bool wrap = true;  // the draw's coordinates reach beyond the texture: it repeats
  TGpuTexture* texture = nullptr;
};

enum : uint32_t {
  kChangedTransforms = 1,
  kChangedPlanes = 2,
  kChangedBlend = 4,
  kChangedFilter = 8,
  kChangedTexture = 16,
};

// A buffer object written front to back, each write after the last into storage no
// queued draw reads: when the rest of the storage is too short, the storage is
// orphaned (the driver keeps the old one for the draws that still read it) and the
// writes start again at its front. So a write never waits for the GPU.
struct TStreamBuffer {
  size_t capacity = 0;  // bytes of the current storage
  size_t used = 0;      // bytes written into it so far
};

struct TDevice {
  SDL_Window* window = nullptr;  // given by GpuUseWindow
  SDL_Window* ownWindow = nullptr;
  SDL_GLContext context = nullptr;
  uint32_t generation = 0;

  TProgram plain, oneColour;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLuint samplers[4] = {0, 0, 0, 0};  // nearest, linear; then both repeating
  TGpuTexture* white = nullptr;

  // What the setters asked for last (kept while no device exists), and what OpenGL
  // holds, which is the state of the queued draws. A draw brings the second up to the
  // first, sending the queue only when they really differ.
  TDrawState wanted;
  TDrawState sent;
  uint32_t changed = 0;  // kChanged* bits: parts of `wanted` set since the last draw
  TGpuTexture* target = nullptr;

  std::vector<TGpuVertex> vertices;
  std::vector<uint16_t> indices;
  TStreamBuffer vertexStream;  // the storage behind vbo
  TStreamBuffer indexStream;   // the storage behind ibo

  int32_t sceneDepth = 0;
  int32_t sceneCount = 0;
  int32_t drawCalls = 0;
  int32_t oneColourDraws = 0;
  bool countingPixels = false;
  double pixelsSent = 0.0;
  double pixelsBlended = 0.0;
  bool lost = false;
  bool loseAtNextPresent = false;
};

TDevice g_gpu;
uint32_t g_generation = 0;
bool g_swapWaitsForDisplay = false;
constexpr int kFramesInFlight = 2;
GLsync g_frameFences[kFramesInFlight] = {};  // the ends of the last presented frames
int g_nextFrameFence = 0;                    // the oldest, replaced at the next present

bool Alive() { return g_gpu.context != nullptr; }

void SetIdentity(float* m) {
  std::memset(m, 0, 16 * sizeof(float));
  m[0] = m[5] = m[10] = m[15] = 1.0f;
}

struct TIdentityInit {
  TIdentityInit() {
    for (TDrawState* state : {&g_gpu.wanted, &g_gpu.sent}) {
      SetIdentity(state->world);
      SetIdentity(state->view);
      SetIdentity(state->projection);
    }
  }
} g_identityInit;

GLuint Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    LogError("Shader compile failed: %s", log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

bool BuildProgram(const char* fragmentShader, TProgram* program) {
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentShader);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  const GLuint name = glCreateProgram();
  program->name = name;
  glAttachShader(name, vs);
  glAttachShader(name, fs);
  glLinkProgram(name);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(name, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(name, sizeof log, nullptr, log);
    LogError("Shader link failed: %s", log);
    return false;
  }
  program->uWorld = glGetUniformLocation(name, "uWorld");
  program->uViewProj = glGetUniformLocation(name, "uViewProj");
  program->uPlanes = glGetUniformLocation(name, "uPlanes");
  program->uAdjust = glGetUniformLocation(name, "uAdjust");
  program->uTexture = glGetUniformLocation(name, "uTexture");
  program->uColour = glGetUniformLocation(name, "uColour");
  return true;
}

bool BuildPrograms() {
  return BuildProgram(kFragmentShader, &g_gpu.plain) && BuildProgram(kOneColourFragmentShader, &g_gpu.oneColour);
}

void CurrentTargetSize(int32_t* width, int32_t* height) {
  if (g_gpu.target) {
    *width = g_gpu.target->width;
    *height = g_gpu.target->height;
  } else {
    GpuBackBufferSize(width, height);
  }
}

// Row-vector product a × b.
void Multiply(const float* a, const float* b, float* out) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a[r * 4 + k] * b[k * 4 + c];
      out[r * 4 + c] = sum;
    }
}

void UploadTransforms(const TProgram& program) {
  float viewProj[16];
  Multiply(g_gpu.sent.view, g_gpu.sent.projection, viewProj);
  // Row-major storage read as column-major is the transpose, so M × v in the shader is
  // v × M in row-vector terms.
  glUniformMatrix4fv(program.uWorld, 1, GL_FALSE, g_gpu.sent.world);
  glUniformMatrix4fv(program.uViewProj, 1, GL_FALSE, viewProj);
}

void ApplyTransforms() { UploadTransforms(g_gpu.plain); }

void ApplyClipPlanes() {
  glUniform4fv(g_gpu.plain.uPlanes, 4, g_gpu.sent.planes);
  for (int i = 0; i < 4; ++i) {
    if (g_gpu.sent.planeMask & (1u << i)) {
      glEnable(GL_CLIP_DISTANCE0 + i);
    } else {
      glDisable(GL_CLIP_DISTANCE0 + i);
    }
  }
}

void ApplyBlend() {
  if (g_gpu.sent.opaque) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, g_gpu.sent.blend == 1 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                      GL_ONE_MINUS_SRC_ALPHA);
}

TGpuTexture* SentTexture() {
  return g_gpu.sent.texture && g_gpu.sent.texture->generation == g_gpu.generation ? g_gpu.sent.texture : g_gpu.white;
}

// A one-colour texture samples the same colour filtered or not.
void ApplyFilter() {
  const TGpuTexture* t = SentTexture();
  const bool linear = g_gpu.sent.filter == 1 && !(t && t->oneColour);
  glBindSampler(0, g_gpu.samplers[(linear ? 1 : 0) + (g_gpu.sent.wrap ? 2 : 0)]);
}

void ApplyTexture() {
  TGpuTexture* t = GpuSampledStandIn(SentTexture());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, t ? t->name : 0);
}

void UploadAdjust(const TProgram& program) {
  int32_t width = 0, height = 0;
  CurrentTargetSize(&width, &height);
  float w = width > 0 ? static_cast<float>(width) : 1.0f;
  float h = height > 0 ? static_cast<float>(height) : 1.0f;
  // The window's row 0 is GL's top row already; a texture's row 0 is GL's row 0, so
  // drawing into a texture flips y.
  if (g_gpu.target) {
    glUniform3f(program.uAdjust, 1.0f / w, -1.0f, 1.0f / h);
  } else {
    glUniform3f(program.uAdjust, 1.0f / w, 1.0f, -1.0f / h);
  }
}

void ApplyTarget() {
  GLuint framebuffer = g_gpu.target ? GpuTextureFramebuffer(g_gpu.target) : 0;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  int32_t width = 0, height = 0;
  CurrentTargetSize(&width, &height);
  glViewport(0, 0, width, height);
  UploadAdjust(g_gpu.plain);
}

void ApplyAll() {
  g_gpu.sent = g_gpu.wanted;
  g_gpu.changed = 0;
  glUseProgram(g_gpu.plain.name);
  glBindVertexArray(g_gpu.vao);
  glUniform1i(g_gpu.plain.uTexture, 0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  ApplyTransforms();
  ApplyClipPlanes();
  ApplyBlend();
  ApplyFilter();
  ApplyTexture();
  ApplyTarget();
}

// Before a target change or a clear: queued draws go out first.
bool BeginChange() {
  if (!Alive()) return false;
  GpuFlush();
  return true;
}

bool SameTransforms(const TDrawState& a, const TDrawState& b) {
  return std::memcmp(a.world, b.world, sizeof a.world) == 0 && std::memcmp(a.view, b.view, sizeof a.view) == 0 &&
         std::memcmp(a.projection, b.projection, sizeof a.projection) == 0;
}

bool SamePlanes(const TDrawState& a, const TDrawState& b) {
  return a.planeMask == b.planeMask && std::memcmp(a.planes, b.planes, sizeof a.planes) == 0;
}

// The parts of the wanted state that differ from what the queued draws use.
uint32_t RealDifferences() {
  uint32_t differ = 0;
  const TDrawState& w = g_gpu.wanted;
  const TDrawState& s = g_gpu.sent;
  if ((g_gpu.changed & kChangedTransforms) && !SameTransforms(w, s)) differ |= kChangedTransforms;
  if ((g_gpu.changed & kChangedPlanes) && !SamePlanes(w, s)) differ |= kChangedPlanes;
  if ((g_gpu.changed & kChangedBlend) && (w.blend != s.blend || w.opaque != s.opaque)) differ |= kChangedBlend;
  if ((g_gpu.changed & kChangedFilter) && (w.filter != s.filter || w.wrap != s.wrap)) differ |= kChangedFilter;
  if ((g_gpu.changed & kChangedTexture) && w.texture != s.texture) differ |= kChangedTexture;
  return differ;
}

// Before a draw: a state that really differs from the queued batch sends the batch and
// is applied; a change undone before the draw costs nothing.
void SyncState() {
  if (g_gpu.changed == 0) return;
  const uint32_t differ = RealDifferences();
  g_gpu.changed = 0;
  if (differ == 0) return;
  GpuFlush();
  g_gpu.sent = g_gpu.wanted;
  if (differ & kChangedTransforms) ApplyTransforms();
  if (differ & kChangedPlanes) ApplyClipPlanes();
  if (differ & kChangedBlend) ApplyBlend();
  if (differ & (kChangedFilter | kChangedTexture)) ApplyFilter();
  if (differ & kChangedTexture) ApplyTexture();
}

bool MakeWindow() {
  if (g_gpu.window) return true;
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogError("Video could not be started: %s", SDL_GetError());
    return false;
  }
  GpuPrepareWindowAttributes();
  g_gpu.ownWindow = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1024, 768,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!g_gpu.ownWindow) {
    LogError("The drawing window could not be created: %s", SDL_GetError());
    return false;
  }
  KeepLoadedLibraries();  // the first GL window loads the driver
  g_gpu.window = g_gpu.ownWindow;
  return true;
}

// Keeps at most two presented frames in the driver's hands: after presenting a frame,
// waits until the one two before it is finished, which in the steady state has long
// been. A software driver with no display to wait for otherwise queues the work of
// every frame, and its memory with it, and a shutdown then waits for the whole queue.
void LimitFramesInFlight() {
  constexpr GLuint64 kOneSecondNs = 1000000000ull;
  GLsync& oldest = g_frameFences[g_nextFrameFence];
  if (oldest) {
    glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kOneSecondNs);
    glDeleteSync(oldest);
  }
  oldest = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  g_nextFrameFence = (g_nextFrameFence + 1) % kFramesInFlight;
}

void DeleteFrameFences() {
  for (GLsync& fence : g_frameFences) {
    if (fence) glDeleteSync(fence);
    fence = nullptr;
  }
  g_nextFrameFence = 0;
}

}  // namespace

void GpuUseWindow(SDL_Window* window) {
  if (!Alive()) g_gpu.window = window;
}

void GpuForgetWindow(SDL_Window* window) {
  if (window && g_gpu.window == window) g_gpu.window = nullptr;
}

void KeepSoftwareRasterizerOnOneThread() { setenv("LP_NUM_THREADS", "0", /*overwrite=*/0); }

void GpuPrepareWindowAttributes() {
  KeepSoftwareRasterizerOnOneThread();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

bool GpuCreateDevice() {
  if (Alive()) return true;
  if (!MakeWindow()) return false;
  GpuPrepareWindowAttributes();
  g_gpu.context = SDL_GL_CreateContext(g_gpu.window);
  if (!g_gpu.context) {
    LogError("OpenGL 3.3 core is not available: %s", SDL_GetError());
    GpuDestroyDevice();
    return false;
  }
  SDL_GL_MakeCurrent(g_gpu.window, g_gpu.context);
  // Headless drivers accept a swap interval, but their swaps never wait.
  g_swapWaitsForDisplay = SDL_GL_SetSwapInterval(1) == 0 && !IsHeadlessVideoDriver(SDL_GetCurrentVideoDriver());
  g_gpu.generation = ++g_generation;
  if (!BuildPrograms()) {
    GpuDestroyDevice();
    return false;
  }
  glGenVertexArrays(1, &g_gpu.vao);
  glGenBuffers(1, &g_gpu.vbo);
  glGenBuffers(1, &g_gpu.ibo);
  glBindVertexArray(g_gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g_gpu.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g_gpu.ibo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TGpuVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  // GL_BGRA size reads the little-endian ARGB word's bytes B, G, R, A as red..alpha.
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(TGpuVertex), reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(TGpuVertex), reinterpret_cast<void*>(16));

  glGenSamplers(4, g_gpu.samplers);
  for (int i = 0; i < 4; ++i) {
    GLint filter = i % 2 == 0 ? GL_NEAREST : GL_LINEAR;
    GLint address = i < 2 ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glSamplerParameteri(g_gpu.samplers[i], GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(g_gpu.samplers[i], GL_TEXTURE_MAG_FILTER, filter);
    glSamplerParameteri(g_gpu.samplers[i], GL_TEXTURE_WRAP_S, address);
    glSamplerParameteri(g_gpu.samplers[i], GL_TEXTURE_WRAP_T, address);
  }
  const uint32_t whitePixel = 0xFFFFFFFFu;
  g_gpu.white = GpuCreateTexture(1, 1, TGpuTextureFormat::kArgb, false, &whitePixel);
  if (g_gpu.target && g_gpu.target->generation != g_gpu.generation) g_gpu.target = nullptr;
  g_gpu.lost = false;
  g_gpu.loseAtNextPresent = false;
  ApplyAll();
  return true;
}

void GpuDestroyDevice() {
  if (Alive()) {
    DeleteFrameFences();
    g_gpu.vertices.clear();
    g_gpu.indices.clear();
    if (g_gpu.white) {
      GpuDeleteTexture(g_gpu.white);
      g_gpu.white = nullptr;
    }
    glDeleteSamplers(4, g_gpu.samplers);
    glDeleteBuffers(1, &g_gpu.vbo);
    glDeleteBuffers(1, &g_gpu.ibo);
    glDeleteVertexArrays(1, &g_gpu.vao);
    for (TProgram* program : {&g_gpu.plain, &g_gpu.oneColour})
      if (program->name) glDeleteProgram(program->name);
    SDL_GL_DeleteContext(g_gpu.context);
  }
  g_gpu.context = nullptr;
  g_gpu.plain = g_gpu.oneColour = TProgram();
  g_gpu.vao = g_gpu.vbo = g_gpu.ibo = 0;
  g_gpu.vertexStream = TStreamBuffer();
  g_gpu.indexStream = TStreamBuffer();
  std::fill(std::begin(g_gpu.samplers), std::end(g_gpu.samplers), 0u);
  g_gpu.wanted.texture = g_gpu.sent.texture = nullptr;
  g_gpu.changed = 0;
  g_gpu.target = nullptr;
  g_gpu.generation = 0;
  if (g_gpu.ownWindow) {
    SDL_DestroyWindow(g_gpu.ownWindow);
    if (g_gpu.window == g_gpu.ownWindow) g_gpu.window = nullptr;
    g_gpu.ownWindow = nullptr;
  }
}

bool GpuSwapWaitsForDisplay() { return Alive() && g_swapWaitsForDisplay; }

void GpuBackBufferSize(int32_t* width, int32_t* height) {
  int w = 0, h = 0;
  if (g_gpu.window) SDL_GL_GetDrawableSize(g_gpu.window, &w, &h);
  *width = w;
  *height = h;
}

TGpuResult GpuPresent() {
  if (!Alive()) return TGpuResult::kOk;
  if (g_gpu.loseAtNextPresent) {
    g_gpu.loseAtNextPresent = false;
    g_gpu.lost = true;
  }
  if (g_gpu.lost) {
    g_gpu.vertices.clear();
    g_gpu.indices.clear();
    return TGpuResult::kLost;
  }
  GpuFlush();
  CaptureFrameIfAsked();
  SDL_GL_SwapWindow(g_gpu.window);
  LimitFramesInFlight();
  ReportFirstFrameIfAsked();
  return TGpuResult::kOk;
}

TGpuResult GpuTestCooperativeLevel() { return g_gpu.lost ? TGpuResult::kNotReset : TGpuResult::kOk; }

void GpuReset() {
  g_gpu.lost = false;
  g_gpu.loseAtNextPresent = false;
  if (Alive()) ApplyTarget();  // the window may have changed size
}

void GpuSimulateDeviceLost() { g_gpu.loseAtNextPresent = true; }

void GpuClear(uint32_t argb) {
  if (!BeginChange()) return;
  if (g_gpu.target) GpuClearedContents(g_gpu.target, argb);
  glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
               static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

void GpuBeginScene() { ++g_gpu.sceneDepth; }
void GpuEndScene() {
  if (g_gpu.sceneDepth > 0) {
    --g_gpu.sceneDepth;
    ++g_gpu.sceneCount;
  }
}
int32_t GpuSceneCount() { return g_gpu.sceneCount; }

void GpuSetTransforms(const float world[16], const float view[16], const float projection[16]) {
  TDrawState& w = g_gpu.wanted;
  if (std::memcmp(world, w.world, sizeof w.world) == 0 && std::memcmp(view, w.view, sizeof w.view) == 0 &&
      std::memcmp(projection, w.projection, sizeof w.projection) == 0) {
    return;
  }
  std::memcpy(w.world, world, sizeof w.world);
  std::memcpy(w.view, view, sizeof w.view);
  std::memcpy(w.projection, projection, sizeof w.projection);
  g_gpu.changed |= kChangedTransforms;
}

void GpuSetClipPlanes(const float planes[16], uint32_t enabledMask) {
  float wanted[16] = {};
  enabledMask &= 0xF;
  for (int i = 0; i < 4; ++i)
    if (planes && (enabledMask & (1u << i))) std::memcpy(wanted + i * 4, planes + i * 4, 4 * sizeof(float));
  TDrawState& w = g_gpu.wanted;
  if (enabledMask == w.planeMask && std::memcmp(wanted, w.planes, sizeof wanted) == 0) return;
  std::memcpy(w.planes, wanted, sizeof wanted);
  w.planeMask = enabledMask;
  g_gpu.changed |= kChangedPlanes;
}

void GpuSetBlendMode(int32_t mode) {
  if (mode == g_gpu.wanted.blend) return;
  g_gpu.wanted.blend = mode;
  g_gpu.changed |= kChangedBlend;
}

void GpuSetFilterMode(int32_t mode) {
  if (mode == g_gpu.wanted.filter) return;
  g_gpu.wanted.filter = mode;
  g_gpu.changed |= kChangedFilter;
}

void GpuBindTexture(TGpuTexture* texture) {
  if (texture == g_gpu.wanted.texture) return;
  g_gpu.wanted.texture = texture;
  g_gpu.changed |= kChangedTexture;
}

TGpuTexture* GpuBoundTexture() { return g_gpu.wanted.texture; }

namespace {

constexpr size_t kMaxBatchVertices = 65536;  // 16-bit indices

// Storage of a stream starts at this size; a write larger than half of it makes the next
// storage twice the write.
constexpr size_t kMinStreamBytes[] = {size_t{4} << 20, size_t{1} << 20};  // vertices, indices

size_t RoundUp(size_t value, size_t step) { return (value + step - 1) / step * step; }

// Writes data into the stream bound to target and answers its offset there, a multiple
// of `step`. The bytes written land where no queued draw reads, so the write is
// unsynchronised.
size_t Stream(GLenum target, TStreamBuffer* stream, size_t minBytes, const void* data, size_t bytes, size_t step) {
  size_t offset = RoundUp(stream->used, step);
  if (stream->capacity == 0 || offset + bytes > stream->capacity) {
    stream->capacity = std::max({stream->capacity, minBytes, bytes});
    if (bytes > stream->capacity / 2) stream->capacity = std::max(stream->capacity, bytes * 2);
    glBufferData(target, static_cast<GLsizeiptr>(stream->capacity), nullptr, GL_STREAM_DRAW);
    offset = 0;
  }
  void* mapped = glMapBufferRange(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes),
                                  GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
  bool written = false;
  if (mapped) {
    std::memcpy(mapped, data, bytes);
    written = glUnmapBuffer(target) == GL_TRUE;  // false: the store was lost meanwhile
  }
  if (!written) glBufferSubData(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
  stream->used = offset + bytes;
  return offset;
}

GLint StreamVertices(const TGpuVertex* vertices, size_t count) {
  glBindBuffer(GL_ARRAY_BUFFER, g_gpu.vbo);
  const size_t offset = Stream(GL_ARRAY_BUFFER, &g_gpu.vertexStream, kMinStreamBytes[0], vertices,
                               count * sizeof(TGpuVertex), sizeof(TGpuVertex));
  return static_cast<GLint>(offset / sizeof(TGpuVertex));
}

void CountPixels(const TGpuVertex* vertices, int32_t kind, int32_t primitiveCount) {
  float viewProjection[16];
  Multiply(g_gpu.sent.view, g_gpu.sent.projection, viewProjection);
  TPixelCountState state{g_gpu.sent.world, viewProjection, g_gpu.sent.planes, g_gpu.sent.planeMask, 0, 0};
  CurrentTargetSize(&state.width, &state.height);
  double pixels = 0.0;
  for (int32_t i = 0; i < primitiveCount; ++i) {
    const TGpuVertex* first = kind == 0 ? vertices + size_t{3} * i : vertices + i;
    pixels += TrianglePixelArea(state, first[0], first[1], first[2]);
  }
  g_gpu.pixelsSent += pixels;
  if (!g_gpu.sent.opaque) g_gpu.pixelsBlended += pixels;
}

// Both blend modes scale the drawn colour by the source alpha (texel × vertex alpha) and
// keep the target's alpha at ONE / INVSRCALPHA: where every vertex has alpha 0, the draw
// leaves every pixel as it was, and the rasterizer would still shade each one of them
// (a faded-out fader or glow covers the whole screen or its picture every frame).
bool ChangesNoPixel(const TGpuVertex* vertices, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (vertices[i].colour >> 24) return false;
  return true;
}

// Where the wanted state puts a vertex in the target (`width` × `height`): window coordinates
// with pixel centres on half pixels, y as the view-projection gives it, before the
// window's or a texture's flip (a flip of y keeps what is whole). False behind the eye.
bool InWindow(const TGpuVertex& vertex, const float* viewProjection, int32_t width, int32_t height, float* x,
              float* y) {
  float world[4], clip[4];
  const float p[4] = {vertex.x, vertex.y, vertex.z, 1.0f};
  const float* w = g_gpu.wanted.world;
  for (int c = 0; c < 4; ++c) world[c] = p[0] * w[c] + p[1] * w[4 + c] + p[2] * w[8 + c] + p[3] * w[12 + c];
  for (int c = 0; c < 4; ++c)
    clip[c] = world[0] * viewProjection[c] + world[1] * viewProjection[4 + c] + world[2] * viewProjection[8 + c] +
              world[3] * viewProjection[12 + c];
  if (!(clip[3] > 0.0f)) return false;
  *x = (clip[0] / clip[3] + 1.0f) * 0.5f * float(width) + 0.5f;
  *y = (clip[1] / clip[3] + 1.0f) * 0.5f * float(height) + 0.5f;
  return true;
}

// A draw of two triangles filling a rectangle of the target, their texture coordinates
// one affine map over it: the rectangle in window coordinates (pixel centres on half
// pixels; y as the view-projection gives it, before the window's or a texture's flip)
// and the texture coordinates at its corners, [right][far in y].
struct TDrawnRectangle {
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  float u[2][2] = {}, v[2][2] = {};
};

bool FindDrawnRectangle(const TGpuVertex* vertices, size_t count, int32_t primitiveCount, TDrawnRectangle* out) {
  if (primitiveCount != 2 || count < 4) return false;
  float viewProjection[16];
  Multiply(g_gpu.wanted.view, g_gpu.wanted.projection, viewProjection);
  int32_t width = 0, height = 0;
  CurrentTargetSize(&width, &height);
  struct TCorner {
    float x, y, u, v;
  } corners[6];
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (size_t i = 0; i < count; ++i) {
    corners[i].u = vertices[i].u;
    corners[i].v = vertices[i].v;
    if (!InWindow(vertices[i], viewProjection, width, height, &corners[i].x, &corners[i].y)) return false;
    x0 = i == 0 ? corners[i].x : std::min(x0, corners[i].x);
    x1 = i == 0 ? corners[i].x : std::max(x1, corners[i].x);
    y0 = i == 0 ? corners[i].y : std::min(y0, corners[i].y);
    y1 = i == 0 ? corners[i].y : std::max(y1, corners[i].y);
  }
  // The four corners of the rectangle, each met by some vertex, and no vertex elsewhere.
  const TCorner* at[2][2] = {};
  for (size_t i = 0; i < count; ++i) {
    const bool right = corners[i].x == x1, bottom = corners[i].y == y1;
    if ((!right && corners[i].x != x0) || (!bottom && corners[i].y != y0)) return false;
    const TCorner*& slot = at[right][bottom];
    if (slot && (slot->u != corners[i].u || slot->v != corners[i].v)) return false;
    slot = &corners[i];
  }
  if (!at[0][0] || !at[0][1] || !at[1][0] || !at[1][1] || x0 == x1 || y0 == y1) return false;
  if (at[0][0]->u + at[1][1]->u != at[0][1]->u + at[1][0]->u) return false;
  if (at[0][0]->v + at[1][1]->v != at[0][1]->v + at[1][0]->v) return false;
  out->x0 = x0;
  out->x1 = x1;
  out->y0 = y0;
  out->y1 = y1;
  for (int r = 0; r < 2; ++r)
    for (int b = 0; b < 2; ++b) {
      out->u[r][b] = at[r][b]->u;
      out->v[r][b] = at[r][b]->v;
    }
  return true;
}

// Whether no pixel centre lies on the draw's outline: two triangles filling a rectangle
// of the target, their texture coordinates one affine map over it, no corner on half a
// pixel. Every fragment then samples strictly inside the texture coordinates' bounds, so
// a texel just beyond them (an atlas page's transparent gutter) is never read.
bool SamplesStrictlyInside(const TGpuVertex* vertices, size_t count, int32_t primitiveCount) {
  TDrawnRectangle rectangle;
  if (!FindDrawnRectangle(vertices, count, primitiveCount, &rectangle)) return false;
  for (float edge : {rectangle.x0, rectangle.x1, rectangle.y0, rectangle.y1})
    if (std::fabs(edge - std::floor(edge) - 0.5f) < 1e-3f) return false;
  return true;
}

// Whether the draw asks for blend mode 0 at full vertex alpha, the one case where an
// opaque texel hides what lies beneath.
bool BlendsAtFullAlpha(const TGpuVertex* vertices, size_t count) {
  if (g_gpu.wanted.blend != 0) return false;
  for (size_t i = 0; i < count; ++i)
    if ((vertices[i].colour >> 24) != 0xFFu) return false;
  return true;
}

// The texture a draw samples, or null when it reads the target it draws into.
TGpuTexture* SampledTexture() {
  TGpuTexture* texture = g_gpu.wanted.texture;
  if (!texture || texture->generation != g_gpu.generation) texture = g_gpu.white;
  if (!texture || texture == g_gpu.target) return nullptr;
  return texture;
}

// In blend mode 0 a pixel whose source alpha is 1 takes the source colour and alpha 1,
// whatever lay beneath: a draw at full vertex alpha that samples only opaque texels
// gives the same pixels without blending, and the software rasterizer then neither
// reads the target back nor blends (the most of a frame's work on a screen's
// full-screen background).
bool CoversWhatLiesBeneath(const TGpuVertex* vertices, size_t count, int32_t primitiveCount) {
  if (!BlendsAtFullAlpha(vertices, count)) return false;
  float u0 = vertices[0].u, u1 = u0, v0 = vertices[0].v, v1 = v0;
  for (size_t i = 0; i < count; ++i) {
    u0 = std::min(u0, vertices[i].u);
    u1 = std::max(u1, vertices[i].u);
    v0 = std::min(v0, vertices[i].v);
    v1 = std::max(v1, vertices[i].v);
  }
  TGpuTexture* texture = SampledTexture();
  if (!texture) return false;
  const bool inside = SamplesStrictlyInside(vertices, count, primitiveCount);
  return texture->opacity.CoversOpaque(u0, v0, u1, v1, g_gpu.wanted.filter == 1, inside);
}

// A span of pixel centres, first..last inclusive, along one axis.
struct TPixelSpan {
  int32_t first = 0, last = -1;
};

// Along one axis of a drawn rectangle (edges e0 < e1, texture coordinate t0 at e0 and t1
// at e1, texture `size` texels long), the pixels whose filtering reads only texels
// texel0..texel1, one pixel kept clear of each end so that the rasterizer's rounding of
// the coordinates never reaches a neighbour. Empty when none.
TPixelSpan SpanReadingTexels(float e0, float e1, float t0, float t1, int32_t size, bool linear, int32_t texel0,
                             int32_t texel1) {
  TPixelSpan span;
  const double s0 = double(t0) * size, s1 = double(t1) * size;
  if (s0 == s1) return span;
  const double shift = linear ? 0.5 : 0.0;
  // Nearest reads texel floor(s), linear floor(s - 0.5) and the one after it.
  const double low = double(texel0) + shift, high = double(texel1) + 1.0 - shift;
  const auto at = [&](double s) { return double(e0) + (s - s0) / (s1 - s0) * (double(e1) - double(e0)); };
  const double a = std::min(at(low), at(high)), b = std::max(at(low), at(high));
  // Pixel k has its centre at k + 0.5.
  span.first = static_cast<int32_t>(std::ceil(std::max(a, double(e0)) - 0.5)) + 1;
  span.last = static_cast<int32_t>(std::floor(std::min(b, double(e1)) - 0.5)) - 1;
  return span;
}

// The texels a draw's own coordinates t0..t1 cover along an axis `size` texels long.
void OwnTexels(float t0, float t1, int32_t size, int32_t* texel0, int32_t* texel1) {
  const double s0 = double(std::min(t0, t1)) * size, s1 = double(std::max(t0, t1)) * size;
  *texel0 = static_cast<int32_t>(std::max(-1e6, std::floor(s0)));
  *texel1 = static_cast<int32_t>(std::min(1e6, std::ceil(s1))) - 1;
}

// A draw of the sampled texture as a rectangle neither turned nor sheared (u along x
// alone, v along y alone), with the texels it covers as its own.
struct TUnturnedPicture {
  TGpuTexture* texture = nullptr;
  TDrawnRectangle drawn;
  int32_t column0 = 0, column1 = 0, row0 = 0, row1 = 0;
};

bool FindUnturnedPicture(const TGpuVertex* vertices, size_t count, int32_t primitiveCount, TUnturnedPicture* out) {
  TGpuTexture* texture = SampledTexture();
  if (!texture || texture->width <= 0 || texture->height <= 0) return false;
  TDrawnRectangle& r = out->drawn;
  if (!FindDrawnRectangle(vertices, count, primitiveCount, &r)) return false;
  if (r.u[0][0] != r.u[0][1] || r.u[1][0] != r.u[1][1] || r.v[0][0] != r.v[1][0] || r.v[0][1] != r.v[1][1])
    return false;
  out->texture = texture;
  OwnTexels(r.u[0][0], r.u[1][0], texture->width, &out->column0, &out->column1);
  OwnTexels(r.v[0][0], r.v[0][1], texture->height, &out->row0, &out->row1);
  return true;
}

// A pixel rectangle of the target in GL's window coordinates, as glScissor takes it.
struct TScissor {
  int32_t x = 0, y = 0, width = 0, height = 0;
};

// The pixels of columns `columns` and rows `rows` (counted as SpanReadingTexels counts them)
// as a scissor rectangle of the current target.
TScissor ScissorOf(const TPixelSpan& columns, const TPixelSpan& rows) {
  int32_t width = 0, height = 0;
  CurrentTargetSize(&width, &height);
  // Rows counted so sit one row off GL's window rows, or mirrored into a texture.
  const int32_t firstRow = g_gpu.target ? height - rows.last : rows.first - 1;
  return {columns.first, firstRow, columns.last - columns.first + 1, rows.last - rows.first + 1};
}

constexpr int32_t kLeastSplitSide = 32;  // pixels: a smaller picture costs more in draws than it saves
// A picture whose own texels are not all opaque (rounded corners, a soft shadow at its
// edge) is split at an opaque rectangle within them only when that covers this many
// pixels: the five draws then cost less than the blending they save.
constexpr double kLeastInsetInteriorPixels = 128.0 * 128.0;
constexpr int32_t kInsetSteps[] = {2, 4, 8, 12, 16, 24, 32};  // texels tried in from every edge

// A draw at full alpha of a picture scaled so that its filtering reaches past its own
// texels at its rim (a linear-filtered picture of an atlas page or a padded texture), or
// whose own texels are opaque only within an edge (rounded corners, a shadow): the pixels
// that read only opaque texels within, as a scissor rectangle. Those cover what lies
// beneath and need no blending; the rest does.
bool FindOpaqueInterior(const TGpuVertex* vertices, size_t count, int32_t primitiveCount, TScissor* interior) {
  if (!BlendsAtFullAlpha(vertices, count)) return false;
  TUnturnedPicture picture;
  if (!FindUnturnedPicture(vertices, count, primitiveCount, &picture)) return false;
  TGpuTexture* texture = picture.texture;
  const TDrawnRectangle& r = picture.drawn;
  const int32_t column0 = picture.column0, column1 = picture.column1, row0 = picture.row0, row1 = picture.row1;
  const bool linear = g_gpu.wanted.filter == 1;
  TTexelOpacity& opacity = texture->opacity;
  int32_t inset = 0;
  if (!opacity.TexelsOpaque(column0, column1, row0, row1)) {
    inset = -1;
    for (int32_t step : kInsetSteps) {
      if (column1 - column0 < 4 * step || row1 - row0 < 4 * step) break;
      if (opacity.TexelsOpaque(column0 + step, column1 - step, row0 + step, row1 - step)) {
        inset = step;
        break;
      }
    }
    if (inset < 0) return false;
  }
  const TPixelSpan columns =
      SpanReadingTexels(r.x0, r.x1, r.u[0][0], r.u[1][0], texture->width, linear, column0 + inset, column1 - inset);
  const TPixelSpan rows =
      SpanReadingTexels(r.y0, r.y1, r.v[0][0], r.v[0][1], texture->height, linear, row0 + inset, row1 - inset);
  const int32_t columnCount = columns.last - columns.first + 1, rowCount = rows.last - rows.first + 1;
  if (columnCount < kLeastSplitSide || rowCount < kLeastSplitSide) return false;
  if (inset > 0 && double(columnCount) * rowCount < kLeastInsetInteriorPixels) return false;
  *interior = ScissorOf(columns, rows);
  return true;
}

// Along one axis of a drawn rectangle (edges e0 < e1, coordinates as SpanReadingTexels
// takes them; `covered` the pixels it covers), the pixels that read only the texels
// clear0..clear1: one pixel is kept clear of where those reads end, as SpanReadingTexels
// keeps it, but where the reads reach a whole pixel beyond the rectangle's edge every
// pixel up to that edge reads only them. Empty when none.
TPixelSpan PixelsReadingOnly(const TPixelSpan& covered, float e0, float e1, float t0, float t1, int32_t size,
                             bool linear, int32_t clear0, int32_t clear1) {
  TPixelSpan span;
  const double s0 = double(t0) * size, s1 = double(t1) * size;
  if (clear0 > clear1 || s0 == s1) return span;
  const double shift = linear ? 0.5 : 0.0;
  const double low = double(clear0) + shift, high = double(clear1) + 1.0 - shift;
  const auto at = [&](double s) { return double(e0) + (s - s0) / (s1 - s0) * (double(e1) - double(e0)); };
  const double a = std::min(at(low), at(high)), b = std::max(at(low), at(high));
  // Pixel k has its centre at k + 0.5.
  span.first = a <= double(e0) - 1.0 ? covered.first : static_cast<int32_t>(std::ceil(a - 0.5)) + 1;
  span.last = b >= double(e1) + 1.0 ? covered.last : static_cast<int32_t>(std::floor(b - 0.5)) - 1;
  return span;
}

// The pixels along one axis that may read a texel outside both clear ends of a picture
// (texels clearStart0..clearStart1 and clearEnd0..clearEnd1): the covered pixels less those
// that read only one clear end from the rectangle's edge on. A pixel beyond the covered
// ones is kept at an edge not cut, against the rasterizer rounding the edge otherwise.
TPixelSpan PixelsReadingMoreThan(float e0, float e1, float t0, float t1, int32_t size, bool linear,
                                 const int32_t clearStart[2], const int32_t clearEnd[2]) {
  const TPixelSpan covered{static_cast<int32_t>(std::ceil(double(e0) - 0.5)),
                           static_cast<int32_t>(std::ceil(double(e1) - 0.5)) - 1};
  TPixelSpan kept{covered.first - 1, covered.last + 1};
  for (const int32_t* clear : {clearStart, clearEnd}) {
    const TPixelSpan only = PixelsReadingOnly(covered, e0, e1, t0, t1, size, linear, clear[0], clear[1]);
    if (only.first > only.last) continue;
    if (only.first <= covered.first) kept.first = std::max(kept.first, only.last + 1);
    if (only.last >= covered.last) kept.last = std::min(kept.last, only.first - 1);
  }
  return kept;
}

constexpr double kLeastClearPixels = 4096.0;  // a smaller margin costs more as a draw of its own than it saves

// A blended draw of a picture whose texels beyond some rectangle are wholly clear (a line
// of text in a wide texture, a glow in a large square): both blend modes leave a pixel
// that samples only clear texels as it was (the colour takes source alpha 0 and the
// target 1 times itself, alpha adds 0 and keeps the target's), so the draw need only
// reach the pixels that may read the rest, as a scissor rectangle. Only a rectangle
// drawn unturned within its texture; false when it would leave out too few pixels.
bool FindVisiblePart(const TGpuVertex* vertices, size_t count, int32_t primitiveCount, TScissor* visible) {
  if (g_gpu.wanted.wrap) return false;
  TUnturnedPicture picture;
  if (!FindUnturnedPicture(vertices, count, primitiveCount, &picture)) return false;
  TGpuTexture* texture = picture.texture;
  const TDrawnRectangle& r = picture.drawn;
  const int32_t column0 = picture.column0, column1 = picture.column1, row0 = picture.row0, row1 = picture.row1;
  // Every texel the filtering may read: the own ones and one more around them, clamped to
  // the texture's edge as its sampling clamps.
  const int32_t read0 = std::max(column0 - 1, 0), read1 = std::min(column1 + 1, texture->width - 1);
  const int32_t readTop = std::max(row0 - 1, 0), readBottom = std::min(row1 + 1, texture->height - 1);
  int32_t seen0 = read0, seen1 = read1, seenTop = readTop, seenBottom = readBottom;
  if (!texture->opacity.NarrowToVisible(&seen0, &seen1, &seenTop, &seenBottom)) return false;
  if (seen0 > seen1) return false;  // nothing visible: left to the draw as it is
  const bool linear = g_gpu.wanted.filter == 1;
  // The clear texels at each end of the picture (none where the first texel read is
  // visible); beyond the texture's edge its sampling clamps to the edge texel, clear then.
  constexpr int32_t kBeyond = 1 << 20;
  const auto clearStart = [](int32_t read, int32_t seen, int32_t* range) {
    range[0] = read == 0 ? -kBeyond : read;
    range[1] = seen > read ? seen - 1 : -kBeyond - 1;
  };
  const auto clearEnd = [](int32_t read, int32_t seen, int32_t size, int32_t* range) {
    range[0] = seen < read ? seen + 1 : kBeyond + 1;
    range[1] = read == size - 1 ? kBeyond : read;
  };
  int32_t clearLeft[2], clearRight[2], clearTop[2], clearBottom[2];
  clearStart(read0, seen0, clearLeft);
  clearEnd(read1, seen1, texture->width, clearRight);
  clearStart(readTop, seenTop, clearTop);
  clearEnd(readBottom, seenBottom, texture->height, clearBottom);
  const TPixelSpan columns =
      PixelsReadingMoreThan(r.x0, r.x1, r.u[0][0], r.u[1][0], texture->width, linear, clearLeft, clearRight);
  const TPixelSpan rows =
      PixelsReadingMoreThan(r.y0, r.y1, r.v[0][0], r.v[0][1], texture->height, linear, clearTop, clearBottom);
  if (columns.first > columns.last || rows.first > rows.last) return false;
  const double drawn = double(r.x1 - r.x0) * double(r.y1 - r.y0);
  const double kept = double(columns.last - columns.first + 1) * double(rows.last - rows.first + 1);
  if (drawn - kept < kLeastClearPixels) return false;
  *visible = ScissorOf(columns, rows);
  return true;
}

void WantOpaque(bool opaque) {
  if (opaque == g_gpu.wanted.opaque) return;
  g_gpu.wanted.opaque = opaque;
  g_gpu.changed |= kChangedBlend;
}

// A draw into a texture changes what is known of the texels it may cover: those of the
// rectangle around its vertices, two texels wider on every side than they reach. What
// lies outside stays known (the clear rest of a line of text's texture, say).
void NoteDrawIntoTarget(const TGpuVertex* vertices, size_t count) {
  float viewProjection[16];
  Multiply(g_gpu.wanted.view, g_gpu.wanted.projection, viewProjection);
  const int32_t width = g_gpu.target->width, height = g_gpu.target->height;
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (size_t i = 0; i < count; ++i) {
    float x = 0, y = 0;
    if (!InWindow(vertices[i], viewProjection, width, height, &x, &y) || !(std::fabs(x) < 1e6f) ||
        !(std::fabs(y) < 1e6f)) {
      GpuForgetContents(g_gpu.target);
      return;
    }
    x0 = i == 0 ? x : std::min(x0, x);
    x1 = i == 0 ? x : std::max(x1, x);
    y0 = i == 0 ? y : std::min(y0, y);
    y1 = i == 0 ? y : std::max(y1, y);
  }
  // Drawing into a texture flips y: its row 0 is GL's row 0, at the top of the logical picture.
  const int32_t row0 = height - static_cast<int32_t>(std::ceil(y1)) - 2;
  const int32_t row1 = height - static_cast<int32_t>(std::floor(y0)) + 2;
  GpuDrawnInto(g_gpu.target, static_cast<int32_t>(std::floor(x0)) - 2, static_cast<int32_t>(std::ceil(x1)) + 2, row0,
               row1);
}

// A draw too large for the batch goes to the GPU on its own.
void DrawAlone(const TGpuVertex* vertices, size_t count, int32_t kind) {
  const GLint first = StreamVertices(vertices, count);
  TDriverAllocations driver;
  glDrawArrays(kind == 0 ? GL_TRIANGLES : GL_TRIANGLE_STRIP, first, static_cast<GLsizei>(count));
  ++g_gpu.drawCalls;
}

// Adds the draw to the batch (the state already brought up to date).
void Queue(const TGpuVertex* vertices, size_t used, int32_t kind, int32_t primitiveCount) {
  if (g_gpu.vertices.size() + used > kMaxBatchVertices) GpuFlush();
  if (used > kMaxBatchVertices) {
    DrawAlone(vertices, used, kind);
    return;
  }
  uint16_t base = static_cast<uint16_t>(g_gpu.vertices.size());
  g_gpu.vertices.insert(g_gpu.vertices.end(), vertices, vertices + used);
  size_t at = g_gpu.indices.size();
  g_gpu.indices.resize(at + size_t{3} * primitiveCount);
  uint16_t* out = g_gpu.indices.data() + at;
  if (kind == 0) {
    for (size_t i = 0; i < used; ++i) out[i] = static_cast<uint16_t>(base + i);
  } else {
    for (int32_t i = 0; i < primitiveCount; ++i) {
      uint16_t v = static_cast<uint16_t>(base + i);
      *out++ = v;
      *out++ = static_cast<uint16_t>(v + 1);
      *out++ = static_cast<uint16_t>(v + 2);
    }
  }
}

// A draw repeats its texture only where its coordinates leave it (a scrolling fog).
// Within the texture it samples clamped to the edge: repeating there, a picture drawn
// scaled from one edge of its texture to the other blends its far edge into its last
// row or column (a full-screen room showed a sliver of its left edge down its right).
bool ReachesBeyondTexture(const TGpuVertex* vertices, size_t used) {
  for (size_t i = 0; i < used; ++i)
    if (vertices[i].u < 0.0f || vertices[i].u > 1.0f || vertices[i].v < 0.0f || vertices[i].v > 1.0f) return true;
  return false;
}

void WantWrap(bool wrap) {
  if (wrap == g_gpu.wanted.wrap) return;
  g_gpu.wanted.wrap = wrap;
  g_gpu.changed |= kChangedFilter;
}

// The draw sent as its opaque interior without blending and its rim (the four bands of
// the target around the interior) with it: the same triangles each time, so every pixel
// is drawn once, with the coordinates it would have had in one draw.
void DrawSplitAtInterior(const TGpuVertex* vertices, size_t used, int32_t kind, int32_t primitiveCount,
                         const TScissor& interior) {
  int32_t width = 0, height = 0;
  CurrentTargetSize(&width, &height);
  const int32_t right = interior.x + interior.width, top = interior.y + interior.height;
  const TScissor parts[5] = {interior,
                             {0, 0, width, interior.y},
                             {0, top, width, height - top},
                             {0, interior.y, interior.x, interior.height},
                             {right, interior.y, width - right, interior.height}};
  WantOpaque(true);
  SyncState();
  if (g_gpu.countingPixels) {
    const double blendedBefore = g_gpu.pixelsBlended;
    g_gpu.sent.opaque = false;
    CountPixels(vertices, kind, primitiveCount);
    g_gpu.sent.opaque = true;
    // The interior lies within the rectangle; a clip rectangle cutting it is not counted.
    const double inside = double(std::max(0, std::min(right, width) - std::max(interior.x, 0))) *
                          double(std::max(0, std::min(top, height) - std::max(interior.y, 0)));
    g_gpu.pixelsBlended = std::max(blendedBefore, g_gpu.pixelsBlended - inside);
  }
  GpuFlush();
  glEnable(GL_SCISSOR_TEST);
  for (int i = 0; i < 5; ++i) {
    if (parts[i].width <= 0 || parts[i].height <= 0) continue;
    WantOpaque(i == 0);
    SyncState();
    glScissor(parts[i].x, parts[i].y, parts[i].width, parts[i].height);
    Queue(vertices, used, kind, primitiveCount);
    GpuFlush();
  }
  glDisable(GL_SCISSOR_TEST);
}

// The draw sent blended within `visible` alone, as its own batch. The pixels counted are
// those of the rectangle within it.
void DrawWithin(const TGpuVertex* vertices, size_t used, int32_t kind, int32_t primitiveCount,
                const TScissor& visible) {
  WantOpaque(false);
  SyncState();
  if (g_gpu.countingPixels) {
    const double sentBefore = g_gpu.pixelsSent, blendedBefore = g_gpu.pixelsBlended;
    CountPixels(vertices, kind, primitiveCount);
    const double kept = std::min(g_gpu.pixelsSent - sentBefore, double(visible.width) * double(visible.height));
    g_gpu.pixelsSent = sentBefore + kept;
    g_gpu.pixelsBlended = blendedBefore + kept;
  }
  GpuFlush();
  glEnable(GL_SCISSOR_TEST);
  glScissor(visible.x, visible.y, visible.width, visible.height);
  Queue(vertices, used, kind, primitiveCount);
  GpuFlush();
  glDisable(GL_SCISSOR_TEST);
}

constexpr float kLeastOneColourShare = 0.25f;  // of the target: a smaller draw is not worth a program switch

// Whether the draw is a large rectangle of one colour: every vertex the same colour, and
// a one-colour texture or none. `colour` is then what the plain shader computes for
// every fragment, texel times vertex colour. Only when in every channel one of the two is
// 0 or 255 (a plain layer at some alpha, or a white texel tinted): the software
// rasterizer multiplies two other bytes in fixed point, which a product of floats as
// a uniform misses by a step now and then (a tinted translucent layer showed it).
bool FillsWithOneColour(const TGpuVertex* vertices, size_t count, int32_t primitiveCount, float* colour) {
  const TGpuTexture* texture = SampledTexture();
  if (!texture || !(texture->oneColour || texture == g_gpu.white)) return false;
  for (size_t i = 1; i < count; ++i)
    if (vertices[i].colour != vertices[0].colour) return false;
  TDrawnRectangle r;
  if (!FindDrawnRectangle(vertices, count, primitiveCount, &r)) return false;
  int32_t width = 0, height = 0;
  CurrentTargetSize(&width, &height);
  if ((r.x1 - r.x0) * (r.y1 - r.y0) < kLeastOneColourShare * float(width) * float(height)) return false;
  const uint32_t t = texture->colour, v = vertices[0].colour;
  for (int channel = 0; channel < 4; ++channel) {
    const int shift = channel == 3 ? 24 : 16 - 8 * channel;
    const uint32_t a = (t >> shift) & 0xFF, b = (v >> shift) & 0xFF;
    if (a != 0 && a != 0xFF && b != 0 && b != 0xFF) return false;
    colour[channel] = float(a * b / 0xFF) / 255.0f;  // exact: one of them is 0 or 255
  }
  return true;
}

// Sends the draw alone with the one-colour program, its uniforms brought up to the sent
// state first; the plain program is in use again after it.
void DrawOneColour(const TGpuVertex* vertices, size_t used, int32_t kind, int32_t primitiveCount, const float* colour) {
  GpuFlush();
  const TProgram& program = g_gpu.oneColour;
  glUseProgram(program.name);
  UploadTransforms(program);
  glUniform4fv(program.uPlanes, 4, g_gpu.sent.planes);
  UploadAdjust(program);
  glUniform4fv(program.uColour, 1, colour);
  Queue(vertices, used, kind, primitiveCount);
  GpuFlush();
  glUseProgram(g_gpu.plain.name);
  ++g_gpu.oneColourDraws;
}

}  // namespace

void GpuDraw(const TGpuVertex* vertices, int32_t first, int32_t kind, int32_t primitiveCount) {
  if (!Alive() || g_gpu.lost || !vertices || primitiveCount <= 0 || first < 0) return;
  if (kind != 0 && kind != 1) return;
  const size_t used = kind == 0 ? size_t{3} * primitiveCount : size_t(primitiveCount) + 2;
  if (ChangesNoPixel(vertices + first, used)) return;
  WantWrap(ReachesBeyondTexture(vertices + first, used));
  const bool opaque = CoversWhatLiesBeneath(vertices + first, used, primitiveCount);
  if (g_gpu.target) NoteDrawIntoTarget(vertices + first, used);
  TScissor interior;
  if (!opaque && FindOpaqueInterior(vertices + first, used, primitiveCount, &interior)) {
    DrawSplitAtInterior(vertices + first, used, kind, primitiveCount, interior);
    return;
  }
  TScissor visible;
  if (!opaque && FindVisiblePart(vertices + first, used, primitiveCount, &visible)) {
    DrawWithin(vertices + first, used, kind, primitiveCount, visible);
    return;
  }
  WantOpaque(opaque);
  SyncState();
  if (g_gpu.countingPixels) CountPixels(vertices + first, kind, primitiveCount);
  float colour[4];
  if (!opaque && FillsWithOneColour(vertices + first, used, primitiveCount, colour)) {
    DrawOneColour(vertices + first, used, kind, primitiveCount, colour);
    return;
  }
  Queue(vertices + first, used, kind, primitiveCount);
}

void GpuFlush() {
  if (!Alive() || g_gpu.indices.empty()) return;
  const GLint baseVertex = StreamVertices(g_gpu.vertices.data(), g_gpu.vertices.size());
  // The element buffer belongs to the vertex array, which stays bound.
  const size_t indexOffset = Stream(GL_ELEMENT_ARRAY_BUFFER, &g_gpu.indexStream, kMinStreamBytes[1],
                                    g_gpu.indices.data(), g_gpu.indices.size() * sizeof(uint16_t), sizeof(uint32_t));
  {
    TDriverAllocations driver;
    glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(g_gpu.indices.size()), GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(indexOffset), baseVertex);
  }
  ++g_gpu.drawCalls;
  g_gpu.vertices.clear();
  g_gpu.indices.clear();
}

int32_t GpuDrawCallCount() { return g_gpu.drawCalls; }
int32_t GpuOneColourDrawCount() { return g_gpu.oneColourDraws; }

void GpuCountPixels(bool on) {
  if (on && !g_gpu.countingPixels) g_gpu.pixelsSent = g_gpu.pixelsBlended = 0.0;
  g_gpu.countingPixels = on;
}

double GpuPixelsSent() { return g_gpu.pixelsSent; }
double GpuPixelsBlended() { return g_gpu.pixelsBlended; }

void GpuSetRenderTarget(TGpuTexture* texture) {
  if (texture && texture->generation != g_gpu.generation) texture = nullptr;
  if (texture == g_gpu.target) return;
  bool alive = BeginChange();
  g_gpu.target = texture;
  if (texture) GpuForgetContents(texture);  // what is drawn into it is not tracked
  if (alive) ApplyTarget();
}

TGpuTexture* GpuRenderTarget() { return g_gpu.target; }

namespace {

bool CopyBackBuffer(TGpuTexture* texture, bool intoTexture) {
  if (!Alive() || g_gpu.lost || !texture || texture->generation != g_gpu.generation || g_gpu.target) return false;
  int32_t width = 0, height = 0;
  GpuBackBufferSize(&width, &height);
  if (texture->width != width || texture->height != height) return false;
  const GLuint framebuffer = GpuTextureFramebuffer(texture);
  if (!framebuffer) return false;
  GpuFlush();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, intoTexture ? 0 : framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, intoTexture ? framebuffer : 0);
  if (intoTexture) glReadBuffer(GL_BACK);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (intoTexture) GpuForgetContents(texture);
  return true;
}

}  // namespace

bool GpuCopyBackBufferTo(TGpuTexture* texture) { return CopyBackBuffer(texture, true); }
bool GpuCopyBackBufferFrom(TGpuTexture* texture) { return CopyBackBuffer(texture, false); }

void GpuReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t* argbOut) {
  if (!argbOut || width <= 0 || height <= 0) return;
  std::fill(argbOut, argbOut + size_t(width) * height, 0u);
  if (!Alive()) return;
  GpuFlush();
  if (g_gpu.target) {
    GpuReadTexture(g_gpu.target, x, y, width, height, argbOut);
    return;
  }
  int32_t fullWidth = 0, fullHeight = 0;
  GpuBackBufferSize(&fullWidth, &fullHeight);
  if (x < 0 || y < 0 || x + width > fullWidth || y + height > fullHeight) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(x, fullHeight - y - height, width, height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argbOut);
  // GL rows run bottom-up; hand them out top-down.
  for (int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    uint32_t* a = argbOut + size_t(top) * width;
    uint32_t* b = argbOut + size_t(bottom) * width;
    std::swap_ranges(a, a + width, b);
  }
}

void GpuTextureSamplingChanged(const TGpuTexture* texture) {
  if (!Alive() || !texture || texture != SentTexture()) return;
  GpuFlush();
  ApplyFilter();
  ApplyTexture();
}

void GpuFlushIfUses(const TGpuTexture* texture) {
  if (!Alive() || g_gpu.indices.empty() || !texture) return;
  if (texture == g_gpu.sent.texture || texture == g_gpu.target) GpuFlush();
}

void GpuForgetTexture(const TGpuTexture* texture) {
  if (!texture) return;
  GpuFlushIfUses(texture);
  if (g_gpu.wanted.texture == texture) g_gpu.wanted.texture = nullptr;
  if (g_gpu.sent.texture == texture) {
    g_gpu.sent.texture = nullptr;
    if (Alive()) ApplyTexture();
  }
  if (g_gpu.wanted.texture != g_gpu.sent.texture) g_gpu.changed |= kChangedTexture;
  if (g_gpu.target == texture) {
    g_gpu.target = nullptr;
    if (Alive()) ApplyTarget();
  }
}

uint32_t GpuGeneration() { return g_gpu.generation; }
