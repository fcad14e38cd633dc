#include "engine/render/render_device.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/app/window_layer.h"
#include "engine/math/logical_screen.h"
#include "engine/render/render_capture.h"
#include "platform/render/gpu_device.h"
#include "platform/window/display_info.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/log.h"

static_assert(sizeof(TVertex) == sizeof(TGpuVertex), "TVertex and the GPU vertex share one layout");
static_assert(offsetof(TVertex, colour) == offsetof(TGpuVertex, colour), "TVertex colour offset");
static_assert(offsetof(TVertex, u) == offsetof(TGpuVertex, u), "TVertex uv offset");

TVec2 g_fullscreenSize;
TVec2 g_windowedSize;

namespace {

TRenderDevice* g_device = nullptr;
TRenderDeviceHooks g_hooks;

bool SettingsSayFullscreen() { return g_hooks.isFullscreen && g_hooks.isFullscreen(); }

}  // namespace

TRenderDevice* GetRenderDevice() { return g_device; }
void SetRenderDevice(TRenderDevice* device) { g_device = device; }

void InstallRenderDeviceHooks(const TRenderDeviceHooks& hooks) { g_hooks = hooks; }
const TRenderDeviceHooks& RenderDeviceHooks() { return g_hooks; }

TRenderDevice::TRenderDevice() : previousTime(MonotonicMs()), capture_(std::make_unique<TCapture>()) {}

TRenderDevice::~TRenderDevice() {
  if (created_) GpuDestroyDevice();
  if (g_device == this) g_device = nullptr;
}

void TRenderDevice::Destroy() { delete this; }

// ---- creation and mode -------------------------------------------------------------

bool CreateDevice(TRenderDevice* device) {
  // A device that was not made is reported, never drawn through as if it were.
  if (!GpuCreateDevice()) {
    LogError("The render device could not be created");
    return false;
  }
  device->created_ = true;
  device->ApplyDefaultStates();
  return true;
}

void TRenderDevice::ApplyDefaultStates() {
  // A fresh or reset device: identity transforms, no clipping, no texture, blend mode 0
  // and unfiltered sampling. The state record keeps what the engine last asked for.
  TMatrix4 identity;
  SendTransforms(identity, identity, identity);
  SendClipPlanes(nullptr, 0);
  GpuBindTexture(nullptr);
  GpuSetBlendMode(0);
  GpuSetFilterMode(0);
}

void ChooseDisplayMode(TRenderDevice* device) {
  TDisplayMode desktop = DesktopDisplayMode();
  TDisplayModeRecord& chosen = device->chosenMode_;
  chosen.width = static_cast<uint32_t>(desktop.width);
  chosen.height = static_cast<uint32_t>(desktop.height);
  chosen.bitsPerPixel = static_cast<uint32_t>(desktop.bitsPerPixel);
  chosen.refreshRate = static_cast<uint32_t>(desktop.refreshRate);
  // A desktop that reports no height would divide by zero.
  float desktopRatio = chosen.height ? static_cast<float>(chosen.width) / static_cast<float>(chosen.height) : 0.0f;
  float wanted = desktopRatio < 1.5f ? static_cast<float>(kScreenWidth) / kScreenHeight : 1280.0f / kScreenHeight;

  chosen.width = 1;
  chosen.height = 1;
  TDisplayMode mode;
  for (int32_t i = 0; DisplayModeAt(i, &mode); ++i) {
    if (mode.bitsPerPixel != 32 || mode.width <= mode.height || mode.height > kScreenHeight) continue;
    if (static_cast<uint32_t>(mode.height) < chosen.height) continue;
    float ratio = static_cast<float>(mode.width) / static_cast<float>(mode.height);
    float best = static_cast<float>(chosen.width) / static_cast<float>(chosen.height);
    if (std::fabs(ratio - wanted) > std::fabs(best - wanted)) continue;
    chosen.width = static_cast<uint32_t>(mode.width);
    chosen.height = static_cast<uint32_t>(mode.height);
    chosen.bitsPerPixel = static_cast<uint32_t>(mode.bitsPerPixel);
    chosen.refreshRate = static_cast<uint32_t>(mode.refreshRate);
  }
  if (chosen.width == 1 && chosen.height == 1) {
    // No mode fits: a 1×1 full screen would be useless, so keep the desktop's mode.
    LogWarning("No display mode fits; using the desktop mode %dx%d", desktop.width, desktop.height);
    chosen.width = static_cast<uint32_t>(desktop.width);
    chosen.height = static_cast<uint32_t>(desktop.height);
    chosen.bitsPerPixel = static_cast<uint32_t>(desktop.bitsPerPixel);
    chosen.refreshRate = static_cast<uint32_t>(desktop.refreshRate);
  }
  g_fullscreenSize = TVec2(static_cast<float>(chosen.width), static_cast<float>(chosen.height));
  g_windowedSize = TVec2(kScreenWidth, kScreenHeight);
  UpdateViewport(device);
}

bool IsDesktopLargerThanWindow() {
  TDisplayMode desktop = DesktopDisplayMode();
  TFrameMetrics frame = FrameMetrics();
  return desktop.width > kScreenWidth + 2 * frame.dialogFrameX &&
         desktop.height > kScreenHeight + 2 * frame.dialogFrameY + frame.caption;
}

void UpdateViewport(TRenderDevice* device) {
  TLetterbox& box = device->letterbox_;
  if (!SettingsSayFullscreen()) {
    box.scaleX = box.scaleY = 1.0f;
    box.offsetX = box.offsetY = 0;
  } else {
    // The whole logical screen fits the full-screen size: scaled to the height with
    // bars at the sides on a screen of 4:3 or wider, scaled to the width with bars
    // above and below on a narrower one (a desktop-sized full screen such as 5:4 keeps
    // its own mode, so scaling to the height would cut off both sides).
    const float width = g_fullscreenSize.x;
    const float height = g_fullscreenSize.y;
    // A full-screen size not chosen yet (0) keeps scale 1 rather than a scale of 0.
    const float s = width > 0.0f && height > 0.0f ? std::min(width / kScreenWidth, height / kScreenHeight) : 1.0f;
    box.scaleX = box.scaleY = s;
    box.offsetX = static_cast<int32_t>(-std::trunc(s * kScreenWidth - width) * 0.5f);
    box.offsetY = static_cast<int32_t>(-std::trunc(s * kScreenHeight - height) * 0.5f);
  }
  box.right = box.offsetX + kScreenWidth;
  box.bottom = kScreenHeight;
  WindowLayerUpdateRects();
}

void TRenderDevice::ResetDevice(bool switchMode) {
  bool fullscreenNow = SettingsSayFullscreen();
  bool toWindowed = switchMode ? fullscreenNow : !fullscreenNow;
  if (toWindowed) {
    if (g_hooks.storeFullscreen) g_hooks.storeFullscreen(false);
    if (g_hooks.releaseAllAssets) g_hooks.releaseAllAssets();
    GpuReset();
    // The pictures come back before the window shrinks, as on the way to full screen:
    // shrunk first, the window went on showing the full screen's last picture, zoomed
    // and cropped, for as long as the pictures took to load again (seconds).
    if (g_hooks.restoreAssets) g_hooks.restoreAssets();
    if (g_hooks.placeMainWindow) g_hooks.placeMainWindow(false, kScreenWidth, kScreenHeight);
    UpdateViewport(this);
  } else {
    if (g_hooks.storeFullscreen) g_hooks.storeFullscreen(true);
    UpdateViewport(this);
    if (g_hooks.releaseAllAssets) g_hooks.releaseAllAssets();
    GpuReset();
    if (g_hooks.restoreAssets) g_hooks.restoreAssets();
    if (g_hooks.placeMainWindow) {
      g_hooks.placeMainWindow(true, static_cast<int32_t>(g_fullscreenSize.x), static_cast<int32_t>(g_fullscreenSize.y));
    }
  }
  ApplyDefaultStates();
}

TVec2 TRenderDevice::GetScreenSize() const {
  return SettingsSayFullscreen() ? g_fullscreenSize : TVec2(kScreenWidth, kScreenHeight);
}

TVec2 TRenderDevice::GetFullscreenSize() const { return g_fullscreenSize; }

// ---- frame -------------------------------------------------------------------------

namespace {
int32_t FromGpu(TGpuResult result) {
  switch (result) {
    case TGpuResult::kLost: return kDeviceLost;
    case TGpuResult::kNotReset: return kDeviceNotReset;
    default: return kDeviceOk;
  }
}
}  // namespace

int32_t TRenderDevice::Present() { return created_ ? FromGpu(GpuPresent()) : kDeviceOk; }
int32_t TRenderDevice::TestCooperativeLevel() { return created_ ? FromGpu(GpuTestCooperativeLevel()) : kDeviceOk; }
void TRenderDevice::Clear(uint32_t argb) {
  if (created_) GpuClear(argb);
}

// ---- states ------------------------------------------------------------------------

void TRenderDevice::SetTransforms(const TMatrix4& world, const TMatrix4& projection, const TMatrix4& view) {
  current_.world = world;
  current_.projection = projection;
  current_.view = view;
  SendTransforms(world, view, projection);
}

void TRenderDevice::SendTransforms(const TMatrix4& world, const TMatrix4& view, const TMatrix4& projection) {
  GpuSetTransforms(world.m, view.m, projection.m);
  sentWorld_ = world;
  sentViewProjection_ = TMatrix4::Multiply(view, projection);
}

void TRenderDevice::SendClipPlanes(const float planes[16], uint32_t mask) {
  GpuSetClipPlanes(planes, mask);
  sentPlaneMask_ = planes ? mask & 0xF : 0;
  for (int i = 0; i < 16; ++i) sentPlanes_[i] = planes && (sentPlaneMask_ & (1u << (i / 4))) ? planes[i] : 0.0f;
}

void TRenderDevice::SetClipRect(const TQuad& quad) {
  current_.clip = quad;
  float planes[16] = {};
  uint32_t mask = 0;
  if (quad.P3.x == quad.P0.x || quad.P3.y == quad.P0.y) {
    planes[3] = -1.0f;  // (0, 0, 0, -1): nothing is kept
    SendClipPlanes(planes, 1);
    return;
  }
  TVec2 c = quad.Centre();
  const TVec2* edges[4][2] = {{&quad.P0, &quad.P1}, {&quad.P0, &quad.P2}, {&quad.P2, &quad.P3}, {&quad.P1, &quad.P3}};
  for (int i = 0; i < 4; ++i) {
    TVec4 p = TQuad::EdgePlane(edges[i][0]->x, edges[i][0]->y, edges[i][1]->x, edges[i][1]->y, c.x, c.y);
    if (p.x == 0.0f && p.y == 0.0f) continue;  // an edge on a line through the origin does not clip
    planes[i * 4 + 0] = p.x;
    planes[i * 4 + 1] = p.y;
    planes[i * 4 + 2] = p.z;
    planes[i * 4 + 3] = p.w;
    mask |= 1u << i;
  }
  SendClipPlanes(planes, mask);
}

void TRenderDevice::SetBlendMode(int32_t mode) {
  current_.blendMode = mode;
  if (mode == 0 || mode == 1) GpuSetBlendMode(mode);
}

void TRenderDevice::SetFilterMode(int32_t mode) {
  current_.filterMode = mode;
  if (mode == 0 || mode == 1) GpuSetFilterMode(mode);
}

void TRenderDevice::PushState() { stateStack_.push_back(current_); }

void TRenderDevice::PushRenderState() {
  PushState();
  SetTransforms(TMatrix4(), current_.projection, current_.view);
  TRect rect;
  // Outside a window's draw (an animator drawn on its own) there is no window to read:
  // the clip stays as it was rather than being taken from a null window.
  if (WindowLayerCurrentRect(&rect)) {
    SetClipRect(TQuad(static_cast<float>(rect.left), static_cast<float>(rect.top), static_cast<float>(rect.right),
                      static_cast<float>(rect.bottom)));
  }
}

int32_t TRenderDevice::PopRenderState() {
  if (stateStack_.empty()) return 0;
  int32_t count = static_cast<int32_t>(stateStack_.size());
  TRenderState top = stateStack_.back();
  SetTransforms(top.world, top.projection, top.view);
  SetClipRect(top.clip);
  if (top.inScene && !current_.inScene) BeginSceneIfNeeded(top.lastPrimitiveKind);
  if (!top.inScene && current_.inScene) EndSceneIfOpen();
  current_ = top;
  stateStack_.pop_back();
  return count;
}

TMatrix4 TRenderDevice::GetMatrix(int32_t kind) const {
  switch (kind) {
    case 0: return current_.projection;
    case 1: return current_.view;
    case 2: return current_.world;
    default: return TMatrix4();
  }
}

void TRenderDevice::BeginSceneIfNeeded(int32_t kind) {
  current_.lastPrimitiveKind = kind;
  if (!current_.inScene) {
    current_.inScene = true;
    GpuBeginScene();
  }
}

void TRenderDevice::EndSceneIfOpen() {
  if (current_.inScene) GpuEndScene();
  current_.inScene = false;
}

// ---- render targets ----------------------------------------------------------------

bool TRenderDevice::PushRenderTexture(TGpuTexture* texture, int32_t width, int32_t height, int32_t kind) {
  // A zero size would divide by zero in the projection, and a texture without a surface
  // would make the window the target and clear it.
  if (!texture || width <= 0 || height <= 0) return false;
  PushState();
  current_.renderingToTarget = true;

  TRenderTarget target;
  target.surface = texture;
  target.width = width;
  target.height = height;
  target.kind = kind;

  TMatrix4 world;
  world.Translate(-0.5f, -0.5f);
  SetTransforms(world, OrthoProjection(static_cast<float>(width), static_cast<float>(height)), TMatrix4());
  TVec2 screen = GetScreenSize();
  SetClipRect(TQuad(0.0f, 0.0f, screen.x, screen.y));

  target.savedTarget = GpuRenderTarget();
  if (kind == kTextureDynamic) {
    EndSceneIfOpen();
    GpuSetRenderTarget(texture);
  } else {
    GpuSetRenderTarget(texture);
    BeginSceneIfNeeded(kTriangleStrip);
  }
  targets_.push_back(target);
  GpuClear(0x00000000u);
  return true;
}

void TRenderDevice::EndRenderTarget() {
  // An unbalanced end has no target record to take: popping one would read past the
  // empty list and restore a state that was never pushed.
  if (targets_.empty()) return;
  TRenderTarget target = targets_.back();
  if (target.kind != kTextureDynamic) EndSceneIfOpen();
  GpuSetRenderTarget(target.savedTarget);
  targets_.pop_back();
  PopRenderState();
}

TMatrix4 OrthoProjection(float width, float height) {
  TMatrix4 m;
  m.m[0] = 2.0f / width;
  m.m[5] = -2.0f / height;
  m.m[10] = -1.0f;
  m.m[12] = -1.0f;
  m.m[13] = 1.0f;
  return m;
}

void RenderWindowOnce(TWindow* window) {
  // Without the window layer (the engine alone, in tests) there is no tree to draw.
  const TWindowLayer& layer = WindowLayer();
  if (layer.updateTree) layer.updateTree(window, 0.0f);
  if (layer.drawTree) layer.drawTree(window);
}

// ---- vertex buffers ----------------------------------------------------------------

void TRenderDevice::CreateVertexBuffer(int32_t count, TVertexBuffer* record) {
  if (!record) return;          // nothing written through null
  ReleaseVertexBuffer(record);  // a record made again would otherwise leak its old memory
  // No count, no memory: a negative count would end the program in the allocation.
  if (count <= 0) return;
  record->vertices = new TVertex[static_cast<size_t>(count)]();
  record->count = count;
}

void TRenderDevice::ReleaseVertexBuffer(TVertexBuffer* record) {
  if (!record) return;  // nothing read through null
  delete[] record->vertices;
  record->vertices = nullptr;
  record->count = 0;
}

void TRenderDevice::DrawVertexBuffer(const TVertexBuffer* record, int32_t kind, int32_t firstVertex,
                                     int32_t primitiveCount) {
  current_.lastPrimitiveKind = kind;
  BeginSceneIfNeeded(kind);
  if (record && record->vertices && (kind == kTriangleList || kind == kTriangleStrip) && firstVertex >= 0 &&
      primitiveCount > 0) {
    int64_t needed = kind == kTriangleList ? int64_t{3} * primitiveCount : int64_t{primitiveCount} + 2;
    if (firstVertex + needed <= record->count) {
      // A draw wholly off the target or clip still counts its scene and keeps the states
      // set for it; only the GPU work is spared.
      if (!DrawsNothing(record->vertices + firstVertex, static_cast<int32_t>(needed))) {
        GpuDraw(reinterpret_cast<const TGpuVertex*>(record->vertices), firstVertex, kind, primitiveCount);
      }
    } else {
      // Drawn anyway, the GPU would read vertices past the end of the buffer's memory.
      LogError("Draw of %d primitives from vertex %d overruns a buffer of %d vertices", primitiveCount, firstVertex,
               record->count);
    }
  }
  EndSceneIfOpen();
}

bool TRenderDevice::DrawsNothing(const TVertex* vertices, int32_t count) const {
  if (!vertices || count <= 0) return true;
  // Bits of the planes and target edges that every vertex so far lies beyond.
  uint32_t outsideAll = ~0u;
  for (int32_t i = 0; i < count && outsideAll != 0; ++i) {
    const TVertex& v = vertices[i];
    const TVec4 w = TMatrix4::Transform(sentWorld_, TVec4(v.x, v.y, v.z, 1.0f));
    uint32_t outside = 0;
    for (int p = 0; p < 4; ++p) {
      if (!(sentPlaneMask_ & (1u << p))) continue;
      const float* plane = sentPlanes_ + p * 4;
      if (plane[0] * w.x + plane[1] * w.y + plane[2] * w.z + plane[3] * w.w < 0.0f) outside |= 1u << p;
    }
    const TVec4 c = TMatrix4::Transform(sentViewProjection_, w);
    if (c.w > 0.0f) {
      // A margin of a few pixels covers the half-pixel shift of the pixel centres.
      const float edge = c.w * 1.02f;
      if (c.x < -edge) outside |= 1u << 4;
      if (c.x > edge) outside |= 1u << 5;
      if (c.y < -edge) outside |= 1u << 6;
      if (c.y > edge) outside |= 1u << 7;
    }
    outsideAll &= outside;
  }
  return outsideAll != 0;
}
