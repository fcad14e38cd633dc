#pragma once
// The one render device of the program and the state every drawing call shares:
// display-mode choice, the letterbox that maps the 1024×768 logical screen into the
// mode, windowed/full-screen reset, a stack of render states, a stack of render
// targets, and the drawing of vertex buffers of TVertex records.
//
// Drawing opens a scene when none is open and closes it afterwards; the frame itself
// opens none. Consecutive draws with equal state are merged into one GPU draw by the
// backend, so many small draws cost little.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/matrix4.h"
#include "engine/math/quad.h"
#include "engine/math/vec.h"
#include "engine/math/vertex.h"

class TTexture;
class TWindow;
struct TGpuTexture;

// Results of Present and TestCooperativeLevel, with the values the frame loop compares.
enum : int32_t {
  kDeviceOk = 0,
  kDeviceLost = static_cast<int32_t>(0x88760868u),
  kDeviceNotReset = static_cast<int32_t>(0x88760869u),
};

// Primitive kinds of DrawVertexBuffer.
enum : int32_t {
  kTriangleList = 0,
  kTriangleStrip = 1,
};

// Kinds of texture a render target can be (as TTexture keeps them).
enum : int32_t {
  kTextureFromFile = 0,
  kTextureRenderTarget = 1,
  kTextureDynamic = 2,
};

// Mapping of the logical screen into the display mode; read by the window layer to
// scale mouse positions and to set up each window's view.
struct TLetterbox {
  float scaleX = 0.0f;  // device pixels per logical pixel
  float scaleY = 0.0f;
  int32_t offsetX = 0;  // device-pixel offset of the logical screen's left edge
  int32_t offsetY = 0;
  int32_t right = 0;    // offsetX + 1024
  int32_t bottom = 0;   // always 768
};

// A display mode as the mode enumeration reports it.
struct TDisplayModeRecord {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t bitsPerPixel = 0;
  uint32_t refreshRate = 0;
};

// Copied whole when pushed and popped.
struct TRenderState {
  bool inScene = false;
  bool renderingToTarget = false;
  int32_t lastPrimitiveKind = 0;
  TMatrix4 projection;
  TMatrix4 view;
  TMatrix4 world;
  TQuad clip;             // corners in the coordinates of the world transform
  int32_t filterMode = 0;  // 0 unfiltered, 1 linear
  int32_t blendMode = 0;   // 0 normal, 1 additive
};

// One active texture target.
struct TRenderTarget {
  TGpuTexture* savedTarget = nullptr;  // the target before this one (null: the window)
  TGpuTexture* surface = nullptr;      // the texture drawn into
  int32_t width = 0;
  int32_t height = 0;
  int32_t kind = 0;
};

// Vertex memory owned by a drawing object (sprite, particle system, mesh). The owner
// writes `vertices` directly whenever it likes; the next draw uses the current data.
struct TVertexBuffer {
  TVertex* vertices = nullptr;
  int32_t count = 0;
};

class TRenderDevice {
 public:
  TRenderDevice();  // letterbox zeroed, identity matrices, empty stacks, clock started
  ~TRenderDevice();
  TRenderDevice(const TRenderDevice&) = delete;
  TRenderDevice& operator=(const TRenderDevice&) = delete;

  // Re-creates the device's resources for the same mode (switch false) or the other
  // mode (switch true); stores the "fullscreen" setting and places the window.
  void ResetDevice(bool switchMode);

  // Full-screen size when the settings say full screen, else 1024×768.
  TVec2 GetScreenSize() const;
  TVec2 GetFullscreenSize() const;

  // Releases the GPU device, deletes this record and clears the global.
  void Destroy();

  // The frame loop's calls.
  int32_t Present();
  int32_t TestCooperativeLevel();
  void Clear(uint32_t argb);

  // States.
  void SetTransforms(const TMatrix4& world, const TMatrix4& projection, const TMatrix4& view);
  void SetClipRect(const TQuad& quad);
  void SetBlendMode(int32_t mode);
  void SetFilterMode(int32_t mode);
  void PushState();
  void PushRenderState();
  int32_t PopRenderState();
  TMatrix4 GetMatrix(int32_t kind) const;  // 0 projection, 1 view, 2 world
  void BeginSceneIfNeeded(int32_t kind);
  void EndSceneIfOpen();

  // Render targets.
  bool PushRenderTarget(TTexture* texture);
  // The same for a bare GPU texture of the given size and kind (used by PushRenderTarget).
  bool PushRenderTexture(TGpuTexture* texture, int32_t width, int32_t height, int32_t kind);
  void EndRenderTarget();
  bool BeginRenderTarget(TTexture* texture);
  bool BeginRenderToTexture(TTexture* firstCopy, TTexture* secondCopy);
  void EndCaptureAndDraw();

  // Vertex buffers.
  void CreateVertexBuffer(int32_t count, TVertexBuffer* record);
  void DrawVertexBuffer(const TVertexBuffer* record, int32_t kind, int32_t firstVertex, int32_t primitiveCount);
  void ReleaseVertexBuffer(TVertexBuffer* record);
  // Whether a draw of the vertices would colour no pixel: they all lie outside one clip
  // plane, or all beyond one edge of the current target. A cheap test that may keep a
  // draw that shows nothing, never the other way round.
  bool DrawsNothing(const TVertex* vertices, int32_t count) const;

  // Read access for the window layer and tests.
  const TLetterbox& Letterbox() const { return letterbox_; }
  const TRenderState& CurrentState() const { return current_; }
  bool IsRenderingToTarget() const { return current_.renderingToTarget; }
  size_t StateDepth() const { return stateStack_.size(); }
  size_t TargetDepth() const { return targets_.size(); }
  const TDisplayModeRecord& ChosenMode() const { return chosenMode_; }

  uint32_t previousTime = 0;  // frame clock in milliseconds, read and written by the frame loop

 private:
  friend void ChooseDisplayMode(TRenderDevice* device);
  friend bool CreateDevice(TRenderDevice* device);
  friend void UpdateViewport(TRenderDevice* device);

  void ApplyDefaultStates();
  void ApplyTransforms();
  // The device's transforms and clip planes as the GPU was given them, for DrawsNothing.
  void SendTransforms(const TMatrix4& world, const TMatrix4& view, const TMatrix4& projection);
  void SendClipPlanes(const float planes[16], uint32_t mask);

  bool created_ = false;
  TDisplayModeRecord chosenMode_;
  TLetterbox letterbox_;
  TRenderState current_;
  std::vector<TRenderState> stateStack_;
  std::vector<TRenderTarget> targets_;
  TMatrix4 sentWorld_;
  TMatrix4 sentViewProjection_;
  float sentPlanes_[16] = {};
  uint32_t sentPlaneMask_ = 0;
  bool captureFlag_ = false;
  // The capture texture and the two copy targets (safe pointers; render_capture.h).
  struct TCapture;
  std::unique_ptr<TCapture> capture_;
};

// Picks the full-screen mode, fills the screen-size globals, then UpdateViewport.
// When no mode passes the filter, the desktop mode is used.
void ChooseDisplayMode(TRenderDevice* device);
// The desktop is strictly larger than the framed 1024×768 window in both directions.
bool IsDesktopLargerThanWindow();
// Creates the GPU device for the main window; false when that fails.
bool CreateDevice(TRenderDevice* device);
// Recomputes the letterbox and the windows' absolute rectangles.
void UpdateViewport(TRenderDevice* device);
// Updates (dt 0) and draws a window tree once, e.g. into a render target.
void RenderWindowOnce(TWindow* window);

// Orthographic projection of a width × height picture with y down (row-vector form):
// x → 2x / width − 1, y → 1 − 2y / height, z → −z.
TMatrix4 OrthoProjection(float width, float height);

// Screen-size globals, filled by ChooseDisplayMode.
extern TVec2 g_fullscreenSize;
extern TVec2 g_windowedSize;

// The engine's render device (null before InitEngine and after Destroy).
TRenderDevice* GetRenderDevice();
void SetRenderDevice(TRenderDevice* device);

// What the device asks of the settings store, the asset manager and the main window.
// The engine installs these at start-up; a missing entry means windowed / does nothing.
struct TRenderDeviceHooks {
  bool (*isFullscreen)() = nullptr;                // the "fullscreen" setting
  void (*storeFullscreen)(bool fullscreen) = nullptr;  // store "fullscreen" in "default"
  void (*releaseAllAssets)() = nullptr;            // before a reset
  void (*restoreAssets)() = nullptr;               // after a reset
  // Restyles and places the main window: full screen at (0, 0) with the given size,
  // or framed and centred as at creation.
  void (*placeMainWindow)(bool fullscreen, int32_t width, int32_t height) = nullptr;
};
void InstallRenderDeviceHooks(const TRenderDeviceHooks& hooks);
const TRenderDeviceHooks& RenderDeviceHooks();
