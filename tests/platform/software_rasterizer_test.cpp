// Mesa's software rasterizer draws with its worker threads, and the device waits for each
// presented frame: with the workers, a finished batch's fence could otherwise be freed
// while a worker is still unlocking it (platform/render/frame_fences.h).

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/render/gpu_device.h"
#include "platform/render/gpu_texture.h"
#include "tests/support/test_support.h"

using testing_support::ScopedEnv;

namespace {

bool DrawsWithSoftwareRasterizer() {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return renderer && std::strstr(renderer, "llvmpipe");
}

// Blended quads over the whole window, each a draw of its own into a texture and back:
// work that keeps the workers busy well after the last draw is sent.
void DrawHeavyFrame(TGpuTexture* scratch) {
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  GpuSetTransforms(identity, identity, identity);
  const uint32_t colour = 0x40FF8020u;
  const TGpuVertex window[4] = {
      {-1, -1, 0, colour, 0, 0}, {1, -1, 0, colour, 1, 0}, {-1, 1, 0, colour, 0, 1}, {1, 1, 0, colour, 1, 1}};
  for (int layer = 0; layer < 40; ++layer) {
    const bool intoScratch = layer % 10 == 0;
    GpuSetRenderTarget(intoScratch ? scratch : nullptr);
    GpuBindTexture(intoScratch ? nullptr : scratch);
    GpuDraw(window, 0, 1, 2);
  }
  GpuSetRenderTarget(nullptr);
}

}  // namespace

TEST(SoftwareRasterizer, PresentReturnsOnceTheWorkersHaveFinishedTheFrame) {
  ScopedEnv threads("LP_NUM_THREADS", "4");
  ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
  if (!GpuCreateDevice()) GTEST_SKIP() << "no OpenGL 3.3 here";
  if (!DrawsWithSoftwareRasterizer()) {
    GpuDestroyDevice();
    GTEST_SKIP() << "drawn by a GPU";
  }
  TGpuTexture* scratch = GpuCreateTexture(1024, 768, TGpuTextureFormat::kArgb, true, nullptr);
  ASSERT_NE(scratch, nullptr);
  for (int frame = 0; frame < 2; ++frame) {
    DrawHeavyFrame(scratch);
    ASSERT_EQ(GpuPresent(), TGpuResult::kOk);
    // A fence taken now, with nothing sent after the present, is the driver's fence of the
    // frame's last batch.
    GLsync afterPresent = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    GLint status = 0;
    glGetSynciv(afterPresent, GL_SYNC_STATUS, 1, nullptr, &status);
    glDeleteSync(afterPresent);
    EXPECT_EQ(status, GL_SIGNALED) << "frame " << frame << " was still being drawn";
  }
  GpuDeleteTexture(scratch);
  GpuDestroyDevice();
}
