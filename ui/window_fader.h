#pragma once
// A fader shows and hides a group of windows (in practice one pop-up dialog): a fade
// layer darkens the screen while the wrapped windows, drawn once into a 1024×768
// texture, come in as one picture ("show"). When "show" ends they become live children
// and get input; hiding turns them back into a picture, plays "hide", and then reports
// finished so that the owner (or the manager, for the exclusive fader) closes it.

#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "ui/window.h"

class TWindowFader : public TWindow {
 public:
  KV_CLASS_TAG(TWindowFader, TWindow)

  // Loads the picture animation and the fade animation, then opens itself on top.
  TWindowFader(const std::string& windowFile, const std::string& fadeFile);
  // Deletes the wrapped windows and the live children.
  ~TWindowFader() override;

  void Draw() override;
  // Starts hiding when asked, runs both animations, and moves between the phases.
  void Update(float dt) override;
  // A click that no live dialog took asks the fader to hide.
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override { return true; }

  // Only while the fader has no live children.
  void AddWrapped(TWindow* window);
  // Plays "show" with the wrapped windows as a picture; a second call changes nothing.
  void Show();
  // Turns the live children into a picture again and plays "hide".
  void Hide();
  void RequestHide() { hideRequest_ = true; }
  // A wrapped window of that name (live children are not searched), or null.
  TWindow* FindWindow(const std::string& name) const;
  bool IsFinished() const { return finished_; }
  bool IsHideRequested() const { return hideRequest_; }
  // True once the fader has left the window list while another window stood above it
  // (a dialog over it, or a screen opened after it); a fader that leaves as the top one,
  // or goes with the whole list at shutdown, never gets it.
  bool LeftListBelowTop() const { return leftListBelowTop_; }
  void SetLeftListBelowTop(bool below) { leftListBelowTop_ = below; }
  // The window manager calls this when the fader leaves the window list: only from then
  // on do presses reach the windows beneath, so only then is the dialog logged closed.
  void OnLeftList(bool belowTop);
  const std::vector<TWindow*>& Wrapped() const { return wrapped_; }
  const TSafePointer<TTexture*>& GetTexture() const { return texture_; }
  CAnimator& GetFadeAnimator() { return fade_; }

 private:
  // Draws the wrapped windows into the fader's texture and shows it on "window".
  void RenderWrapped();
  // The name of the dialog, live or wrapped; empty without one.
  std::string DialogName() const;

  std::vector<TWindow*> wrapped_;  // owned
  TSafePointer<TTexture*> texture_;
  std::string textureName_;
  CAnimator fade_;
  bool hideRequest_ = false;
  bool finished_ = false;
  bool leftListBelowTop_ = false;
};
