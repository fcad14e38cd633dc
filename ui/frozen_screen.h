#pragma once
// What lies under the exclusive fader, kept as a copy of the window's pixels. While a
// modal dialog runs, the windows behind its fader are neither updated nor offered input,
// so they draw the same pixels every frame: the manager draws them once, keeps the back
// buffer as they left it, and on later frames puts that copy back instead of drawing them
// again (the fade layer and the dialog are still drawn over it every frame). A press or a
// key, another set of windows behind, another window size or a new device draws them
// again.

#include <vector>

#include "engine/safe/safe_pointer.h"
#include "ui/window.h"

struct TGpuTexture;

class TFrozenScreen {
 public:
  // Puts the kept pixels back when they show `under` beneath `exclusive`; true when done.
  bool Restore(TWindow* exclusive, const std::vector<TSafePointer<TWindow*>>& under);
  // Keeps the back buffer, just drawn with `under` beneath `exclusive`.
  void Keep(TWindow* exclusive, const std::vector<TSafePointer<TWindow*>>& under);
  // The kept pixels may no longer show what lies beneath (input reached the dialog).
  void Forget() { kept_ = false; }
  // Frees the copy (no modal dialog runs, or the windows shut down).
  void Release();

 private:
  bool Shows(TWindow* exclusive, const std::vector<TSafePointer<TWindow*>>& under) const;

  TGpuTexture* copy_ = nullptr;
  TSafePointer<TWindow*> exclusive_;
  std::vector<TSafePointer<TWindow*>> under_;
  bool kept_ = false;
};
