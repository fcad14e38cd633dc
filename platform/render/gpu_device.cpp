#include "platform/render/gpu_device.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/render/frame_capture.h"
#include "platform/render/gpu_internal.h"
#include "platform/render/leak_check.h"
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

struct TDrawState {
  float world[16], view[16], projection[16];
  float planes[16] = {};
  uint32_t planeMask = 0;
  int32_t blend = 0;
  int32_t filter = 0;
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

  GLuint program = 0, vao = 0, vbo = 0, ibo = 0;
  GLint uWorld = -1, uViewProj = -1, uPlanes = -1, uAdjust = -1, uTexture = -1;
  GLuint samplers[2] = {0, 0};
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
  bool lost = false;
  bool loseAtNextPresent = false;
};

TDevice g;
uint32_t g_generation = 0;
bool g_swapWaitsForDisplay = false;
constexpr int kFramesInFlight = 2;
GLsync g_frameFences[kFramesInFlight] = {};  // the ends of the last presented frames
int g_nextFrameFence = 0;                     // the oldest, replaced at the next present

bool Alive() { return g.context != nullptr; }

void SetIdentity(float* m) {
  std::memset(m, 0, 16 * sizeof(float));
  m[0] = m[5] = m[10] = m[15] = 1.0f;
}

struct TIdentityInit {
  TIdentityInit() {
    for (TDrawState* state : {&g.wanted, &g.sent}) {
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

bool BuildProgram() {
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
  if (!vs || !fs) return false;
  g.program = glCreateProgram();
  glAttachShader(g.program, vs);
  glAttachShader(g.program, fs);
  glLinkProgram(g.program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(g.program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(g.program, sizeof log, nullptr, log);
    LogError("Shader link failed: %s", log);
    return false;
  }
  g.uWorld = glGetUniformLocation(g.program, "uWorld");
  g.uViewProj = glGetUniformLocation(g.program, "uViewProj");
  g.uPlanes = glGetUniformLocation(g.program, "uPlanes");
  g.uAdjust = glGetUniformLocation(g.program, "uAdjust");
  g.uTexture = glGetUniformLocation(g.program, "uTexture");
  return true;
}

void CurrentTargetSize(int32_t* width, int32_t* height) {
  if (g.target) {
    *width = g.target->width;
    *height = g.target->height;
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

void ApplyTransforms() {
  float viewProj[16];
  Multiply(g.sent.view, g.sent.projection, viewProj);
  // Row-major storage read as column-major is the transpose, so M × v in the shader is
  // v × M in row-vector terms.
  glUniformMatrix4fv(g.uWorld, 1, GL_FALSE, g.sent.world);
  glUniformMatrix4fv(g.uViewProj, 1, GL_FALSE, viewProj);
}

void ApplyClipPlanes() {
  glUniform4fv(g.uPlanes, 4, g.sent.planes);
  for (int i = 0; i < 4; ++i) {
    if (g.sent.planeMask & (1u << i)) {
      glEnable(GL_CLIP_DISTANCE0 + i);
    } else {
      glDisable(GL_CLIP_DISTANCE0 + i);
    }
  }
}

void ApplyBlend() {
  glBlendFuncSeparate(GL_SRC_ALPHA, g.sent.blend == 1 ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void ApplyFilter() { glBindSampler(0, g.samplers[g.sent.filter == 1 ? 1 : 0]); }

void ApplyTexture() {
  TGpuTexture* t = g.sent.texture && g.sent.texture->generation == g.generation ? g.sent.texture : g.white;
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, t ? t->name : 0);
}

void ApplyTarget() {
  GLuint framebuffer = g.target ? GpuTextureFramebuffer(g.target) : 0;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  int32_t width = 0, height = 0;
  CurrentTargetSize(&width, &height);
  glViewport(0, 0, width, height);
  float w = width > 0 ? static_cast<float>(width) : 1.0f;
  float h = height > 0 ? static_cast<float>(height) : 1.0f;
  // The window's row 0 is GL's top row already; a texture's row 0 is GL's row 0, so
  // drawing into a texture flips y.
  if (g.target) {
    glUniform3f(g.uAdjust, 1.0f / w, -1.0f, 1.0f / h);
  } else {
    glUniform3f(g.uAdjust, 1.0f / w, 1.0f, -1.0f / h);
  }
}

void ApplyAll() {
  g.sent = g.wanted;
  g.changed = 0;
  glUseProgram(g.program);
  glBindVertexArray(g.vao);
  glUniform1i(g.uTexture, 0);
  glEnable(GL_BLEND);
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
  const TDrawState& w = g.wanted;
  const TDrawState& s = g.sent;
  if ((g.changed & kChangedTransforms) && !SameTransforms(w, s)) differ |= kChangedTransforms;
  if ((g.changed & kChangedPlanes) && !SamePlanes(w, s)) differ |= kChangedPlanes;
  if ((g.changed & kChangedBlend) && w.blend != s.blend) differ |= kChangedBlend;
  if ((g.changed & kChangedFilter) && w.filter != s.filter) differ |= kChangedFilter;
  if ((g.changed & kChangedTexture) && w.texture != s.texture) differ |= kChangedTexture;
  return differ;
}

// Before a draw: a state that really differs from the queued batch sends the batch and
// is applied; a change undone before the draw costs nothing.
void SyncState() {
  if (g.changed == 0) return;
  const uint32_t differ = RealDifferences();
  g.changed = 0;
  if (differ == 0) return;
  GpuFlush();
  g.sent = g.wanted;
  if (differ & kChangedTransforms) ApplyTransforms();
  if (differ & kChangedPlanes) ApplyClipPlanes();
  if (differ & kChangedBlend) ApplyBlend();
  if (differ & kChangedFilter) ApplyFilter();
  if (differ & kChangedTexture) ApplyTexture();
}

bool MakeWindow() {
  if (g.window) return true;
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    LogError("Video could not be started: %s", SDL_GetError());
    return false;
  }
  GpuPrepareWindowAttributes();
  g.ownWindow = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1024, 768,
                                 SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!g.ownWindow) {
    LogError("The drawing window could not be created: %s", SDL_GetError());
    return false;
  }
  KeepLoadedLibraries();  // the first GL window loads the driver
  g.window = g.ownWindow;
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
  if (!Alive()) g.window = window;
}

void GpuPrepareWindowAttributes() {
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
  g.context = SDL_GL_CreateContext(g.window);
  if (!g.context) {
    LogError("OpenGL 3.3 core is not available: %s", SDL_GetError());
    GpuDestroyDevice();
    return false;
  }
  SDL_GL_MakeCurrent(g.window, g.context);
  // Headless drivers accept a swap interval, but their swaps never wait.
  g_swapWaitsForDisplay =
      SDL_GL_SetSwapInterval(1) == 0 && !IsHeadlessVideoDriver(SDL_GetCurrentVideoDriver());
  g.generation = ++g_generation;
  if (!BuildProgram()) {
    GpuDestroyDevice();
    return false;
  }
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vbo);
  glGenBuffers(1, &g.ibo);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TGpuVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  // GL_BGRA size reads the little-endian ARGB word's bytes B, G, R, A as red..alpha.
  glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(TGpuVertex), reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(TGpuVertex), reinterpret_cast<void*>(16));

  glGenSamplers(2, g.samplers);
  for (int i = 0; i < 2; ++i) {
    GLint filter = i == 0 ? GL_NEAREST : GL_LINEAR;
    glSamplerParameteri(g.samplers[i], GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(g.samplers[i], GL_TEXTURE_MAG_FILTER, filter);
    glSamplerParameteri(g.samplers[i], GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(g.samplers[i], GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  const uint32_t whitePixel = 0xFFFFFFFFu;
  g.white = GpuCreateTexture(1, 1, TGpuTextureFormat::kArgb, false, &whitePixel);
  if (g.target && g.target->generation != g.generation) g.target = nullptr;
  g.lost = false;
  g.loseAtNextPresent = false;
  ApplyAll();
  return true;
}

void GpuDestroyDevice() {
  if (Alive()) {
    DeleteFrameFences();
    g.vertices.clear();
    g.indices.clear();
    if (g.white) {
      GpuDeleteTexture(g.white);
      g.white = nullptr;
    }
    glDeleteSamplers(2, g.samplers);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
    glDeleteVertexArrays(1, &g.vao);
    if (g.program) glDeleteProgram(g.program);
    SDL_GL_DeleteContext(g.context);
  }
  g.context = nullptr;
  g.program = g.vao = g.vbo = g.ibo = 0;
  g.vertexStream = TStreamBuffer();
  g.indexStream = TStreamBuffer();
  g.samplers[0] = g.samplers[1] = 0;
  g.wanted.texture = g.sent.texture = nullptr;
  g.changed = 0;
  g.target = nullptr;
  g.generation = 0;
  if (g.ownWindow) {
    SDL_DestroyWindow(g.ownWindow);
    if (g.window == g.ownWindow) g.window = nullptr;
    g.ownWindow = nullptr;
  }
}

bool GpuDeviceExists() { return Alive(); }

bool GpuSwapWaitsForDisplay() { return Alive() && g_swapWaitsForDisplay; }

void GpuBackBufferSize(int32_t* width, int32_t* height) {
  int w = 0, h = 0;
  if (g.window) SDL_GL_GetDrawableSize(g.window, &w, &h);
  *width = w;
  *height = h;
}

TGpuResult GpuPresent() {
  if (!Alive()) return TGpuResult::kOk;
  if (g.loseAtNextPresent) {
    g.loseAtNextPresent = false;
    g.lost = true;
  }
  if (g.lost) {
    g.vertices.clear();
    g.indices.clear();
    return TGpuResult::kLost;
  }
  GpuFlush();
  CaptureFrameIfAsked();
  SDL_GL_SwapWindow(g.window);
  LimitFramesInFlight();
  ReportFirstFrameIfAsked();
  return TGpuResult::kOk;
}

TGpuResult GpuTestCooperativeLevel() { return g.lost ? TGpuResult::kNotReset : TGpuResult::kOk; }

void GpuReset() {
  g.lost = false;
  g.loseAtNextPresent = false;
  if (Alive()) ApplyTarget();  // the window may have changed size
}

void GpuSimulateDeviceLost() { g.loseAtNextPresent = true; }

void GpuClear(uint32_t argb) {
  if (!BeginChange()) return;
  glClearColor(static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
               static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f);
  glClear(GL_COLOR_BUFFER_BIT);
}

void GpuBeginScene() { ++g.sceneDepth; }
void GpuEndScene() {
  if (g.sceneDepth > 0) {
    --g.sceneDepth;
    ++g.sceneCount;
  }
}
int32_t GpuSceneCount() { return g.sceneCount; }

void GpuSetTransforms(const float world[16], const float view[16], const float projection[16]) {
  TDrawState& w = g.wanted;
  if (std::memcmp(world, w.world, sizeof w.world) == 0 && std::memcmp(view, w.view, sizeof w.view) == 0 &&
      std::memcmp(projection, w.projection, sizeof w.projection) == 0) {
    return;
  }
  std::memcpy(w.world, world, sizeof w.world);
  std::memcpy(w.view, view, sizeof w.view);
  std::memcpy(w.projection, projection, sizeof w.projection);
  g.changed |= kChangedTransforms;
}

void GpuSetClipPlanes(const float planes[16], uint32_t enabledMask) {
  float wanted[16] = {};
  enabledMask &= 0xF;
  for (int i = 0; i < 4; ++i)
    if (planes && (enabledMask & (1u << i))) std::memcpy(wanted + i * 4, planes + i * 4, 4 * sizeof(float));
  TDrawState& w = g.wanted;
  if (enabledMask == w.planeMask && std::memcmp(wanted, w.planes, sizeof wanted) == 0) return;
  std::memcpy(w.planes, wanted, sizeof wanted);
  w.planeMask = enabledMask;
  g.changed |= kChangedPlanes;
}

void GpuSetBlendMode(int32_t mode) {
  if (mode == g.wanted.blend) return;
  g.wanted.blend = mode;
  g.changed |= kChangedBlend;
}

void GpuSetFilterMode(int32_t mode) {
  if (mode == g.wanted.filter) return;
  g.wanted.filter = mode;
  g.changed |= kChangedFilter;
}

void GpuBindTexture(TGpuTexture* texture) {
  if (texture == g.wanted.texture) return;
  g.wanted.texture = texture;
  g.changed |= kChangedTexture;
}

TGpuTexture* GpuBoundTexture() { return g.wanted.texture; }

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
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  const size_t offset = Stream(GL_ARRAY_BUFFER, &g.vertexStream, kMinStreamBytes[0], vertices,
                               count * sizeof(TGpuVertex), sizeof(TGpuVertex));
  return static_cast<GLint>(offset / sizeof(TGpuVertex));
}

// A draw too large for the batch goes to the GPU on its own.
void DrawAlone(const TGpuVertex* vertices, size_t count, int32_t kind) {
  const GLint first = StreamVertices(vertices, count);
  TDriverAllocations driver;
  glDrawArrays(kind == 0 ? GL_TRIANGLES : GL_TRIANGLE_STRIP, first, static_cast<GLsizei>(count));
  ++g.drawCalls;
}

}  // namespace

void GpuDraw(const TGpuVertex* vertices, int32_t first, int32_t kind, int32_t primitiveCount) {
  if (!Alive() || g.lost || !vertices || primitiveCount <= 0 || first < 0) return;
  if (kind != 0 && kind != 1) return;
  SyncState();
  size_t used = kind == 0 ? size_t{3} * primitiveCount : size_t(primitiveCount) + 2;
  if (g.vertices.size() + used > kMaxBatchVertices) GpuFlush();
  if (used > kMaxBatchVertices) {
    DrawAlone(vertices + first, used, kind);
    return;
  }
  uint16_t base = static_cast<uint16_t>(g.vertices.size());
  g.vertices.insert(g.vertices.end(), vertices + first, vertices + first + used);
  size_t at = g.indices.size();
  g.indices.resize(at + size_t{3} * primitiveCount);
  uint16_t* out = g.indices.data() + at;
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

void GpuFlush() {
  if (!Alive() || g.indices.empty()) return;
  const GLint baseVertex = StreamVertices(g.vertices.data(), g.vertices.size());
  // The element buffer belongs to the vertex array, which stays bound.
  const size_t indexOffset = Stream(GL_ELEMENT_ARRAY_BUFFER, &g.indexStream, kMinStreamBytes[1], g.indices.data(),
                                    g.indices.size() * sizeof(uint16_t), sizeof(uint32_t));
  {
    TDriverAllocations driver;
    glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(g.indices.size()), GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(indexOffset), baseVertex);
  }
  ++g.drawCalls;
  g.vertices.clear();
  g.indices.clear();
}

int32_t GpuDrawCallCount() { return g.drawCalls; }

void GpuSetRenderTarget(TGpuTexture* texture) {
  if (texture && texture->generation != g.generation) texture = nullptr;
  if (texture == g.target) return;
  bool alive = BeginChange();
  g.target = texture;
  if (alive) ApplyTarget();
}

TGpuTexture* GpuRenderTarget() { return g.target; }

void GpuReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t* argbOut) {
  if (!argbOut || width <= 0 || height <= 0) return;
  std::fill(argbOut, argbOut + size_t(width) * height, 0u);
  if (!Alive()) return;
  GpuFlush();
  if (g.target) {
    GpuReadTexture(g.target, x, y, width, height, argbOut);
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

void GpuFlushIfUses(const TGpuTexture* texture) {
  if (!Alive() || g.indices.empty() || !texture) return;
  if (texture == g.sent.texture || texture == g.target) GpuFlush();
}

void GpuForgetTexture(const TGpuTexture* texture) {
  if (!texture) return;
  GpuFlushIfUses(texture);
  if (g.wanted.texture == texture) g.wanted.texture = nullptr;
  if (g.sent.texture == texture) {
    g.sent.texture = nullptr;
    if (Alive()) ApplyTexture();
  }
  if (g.wanted.texture != g.sent.texture) g.changed |= kChangedTexture;
  if (g.target == texture) {
    g.target = nullptr;
    if (Alive()) ApplyTarget();
  }
}

uint32_t GpuGeneration() { return g.generation; }
