/*
 * Copies the back buffer into one texture and puts it back while the same windows lie in the same
 * order beneath the same exclusive one. Keep records pixels and windows together, and Restore
 * draws only on a full match. The texture outlives a cleared kept_, so the next Keep can reuse it.
 */
#include "ui/frozen_screen.h"

#include "platform/render/gpu_device.h"
#include "platform/render/gpu_texture.h"

bool TFrozenScreen::Shows(TWindow* exclusive, const std::vector<TSafePointer<TWindow*>>& under) const {
  if (!kept_ || !exclusive || exclusive_.Get() != exclusive || under_.size() != under.size()) return false;
  for (size_t i = 0; i < under.size(); ++i) {
    // A window deleted since shows as null, and another one at its address differs too.
    if (under_[i].IsNull() || under_[i].Get() != under[i].Get()) return false;
  }
  return true;
}

bool TFrozenScreen::Restore(TWindow* exclusive, const std::vector<TSafePointer<TWindow*>>& under) {
  if (!Shows(exclusive, under)) return false;
  if (GpuCopyBackBufferFrom(copy_)) return true;
  kept_ = false;  // the window was resized or the device made anew
  return false;
}

void TFrozenScreen::Keep(TWindow* exclusive, const std::vector<TSafePointer<TWindow*>>& under) {
  kept_ = false;
  int32_t width = 0, height = 0;
  GpuBackBufferSize(&width, &height);
  if (width <= 0 || height <= 0) return;
  // The first pass reuses a copy of the right size; if copying into it fails, the second replaces
  // the texture and tries once more.
  for (int attempt = 0; attempt < 2 && !kept_; ++attempt) {
    if (!copy_ || attempt > 0 || GpuTextureWidth(copy_) != width || GpuTextureHeight(copy_) != height) {
      Release();
      copy_ = GpuCreateTexture(width, height, TGpuTextureFormat::kArgb, true);
    }
    kept_ = copy_ && GpuCopyBackBufferTo(copy_);
  }
  if (!kept_) return;
  // Set only after the loop, because Release clears both.
  exclusive_ = exclusive;
  under_ = under;
}

void TFrozenScreen::Release() {
  kept_ = false;
  under_.clear();
  exclusive_ = nullptr;
  if (copy_) GpuDeleteTexture(copy_);
  copy_ = nullptr;
}
