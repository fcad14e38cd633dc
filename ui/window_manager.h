#pragma once
// Least window manager: the root of the window tree, the list of top-level windows and
// deferred deletion of closed windows. Installed as the engine's window layer.

#include <vector>

#include "ui/window.h"

class TWindowManager : public TWindow {
 public:
  ~TWindowManager() override;
  // Deletes the windows closed since the last update, then updates every top-level window.
  void Update(float dtSeconds) override;
  // Draws every top-level window with its tree.
  void Draw() override;
  // Offers the record to the top-level windows, last opened first.
  void DispatchInput(TInputEvent* event);

 private:
  friend void CloseWindow(TWindow* window);
  std::vector<TWindow*> closed_;
};

// Null before InitWindows and after ShutdownWindows.
TWindowManager* GetWindowManager();
void InitWindows();
void ShutdownWindows();

// Adds the window once as a top-level window (a child of the manager).
void OpenWindow(TWindow* window);
// Removes it from the top-level windows; it is deleted in the manager's next update.
void CloseWindow(TWindow* window);
// In opening order.
const std::vector<TWindow*>& TopLevelWindows();

// Installs the functions above as the engine's window layer.
void InstallWindowManagerLayer();
