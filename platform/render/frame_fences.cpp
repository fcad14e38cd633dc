#include "platform/render/frame_fences.h"

#include <epoxy/gl.h>

#include <vector>

namespace {

// Loading many textures between two frames takes a fence for each; past this many the
// device waits as at a frame's end.
constexpr size_t kMaxNewFences = 256;

// Mesa's software rasterizer ends a batch on its own once the textures it samples pass
// 64 MB; the device ends its batches well before that.
constexpr size_t kMaxBatchTextureBytes = size_t{32} << 20;

// It also ends a batch once its own storage runs out; every draw with a state of its own
// stores that state there, tens of kilobytes, so a batch holds this many draws at most.
constexpr int kMaxBatchDraws = 256;

std::vector<const void*> g_batchTextures;  // sampled since the last fence
size_t g_batchTextureBytes = 0;
int g_batchDraws = 0;  // since the last fence

std::vector<GLsync> g_newFences;  // taken since the last wait
std::vector<GLsync> g_oldFences;  // taken before it, let go of at the next wait

void Delete(std::vector<GLsync>* fences) {
  for (GLsync fence : *fences) glDeleteSync(fence);
  fences->clear();
}

void FinishAndLetGoOfOldFences() {
  glFinish();
  Delete(&g_oldFences);
  g_oldFences.swap(g_newFences);
}

}  // namespace

// A fence is never waited for here: a wait that finds it signalled lets go of the
// driver's fence at once, before the workers are known to have left it.
void HoldFenceOverSentWork() {
  g_batchTextures.clear();
  g_batchTextureBytes = 0;
  g_batchDraws = 0;
  if (GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0)) g_newFences.push_back(fence);
  if (g_newFences.size() >= kMaxNewFences) FinishAndLetGoOfOldFences();
}

void NoteTextureInBatch(const void* texture, size_t bytes) {
  for (const void* known : g_batchTextures)
    if (known == texture) return;
  if (!g_batchTextures.empty() && g_batchTextureBytes + bytes > kMaxBatchTextureBytes) HoldFenceOverSentWork();
  g_batchTextures.push_back(texture);
  g_batchTextureBytes += bytes;
}

void NoteDrawInBatch() {
  if (++g_batchDraws >= kMaxBatchDraws) HoldFenceOverSentWork();
}

void WaitForPresentedFrame() {
  HoldFenceOverSentWork();
  FinishAndLetGoOfOldFences();
}

void ReleaseFrameFences() {
  glFinish();
  Delete(&g_oldFences);
  Delete(&g_newFences);
}
