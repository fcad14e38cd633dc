#pragma once
// Animated screen switches. A switch draws the old screen once into the 1024×768 render
// texture "window_switcher", takes the old screen out of the tree and plays "start"
// with that picture on its sprite model "all"; then it draws the new screen the same
// way and plays "end"; then it opens the new screen, closes itself, clears the
// switching flag and activates the new screen. While a switch runs it is the top
// window and swallows every mouse event (the window defaults).
//
// CWindowSwitcherBase holds everything that does not depend on the screen classes;
// CWindowSwitcher<From, To> adds the typed screens and the activation of the target,
// found by argument-dependent lookup as a free function next to the screen class:
//   void ActivateSwitchTarget(To* target);

#include <initializer_list>
#include <string>

#include "engine/assets/texture.h"
#include "engine/math/vec.h"
#include "engine/safe/safe_pointer.h"
#include "ui/window.h"

inline constexpr char kSwitcherFile[] = "effects/switcher.xml";

// The rectangle a switch zooms onto: left, top, width and height on the logical screen.
struct TZoomRect {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
};
// The factor that fits the rectangle to the screen: 768 / h when it is taller than
// wide, else 1024 / w.
float SwitchZoomFactor(const TZoomRect& rect);
// Where the picture's centre ends so that the rectangle's centre, scaled by the factor,
// lies at the screen centre.
TVec2 SwitchZoomEnd(const TZoomRect& rect, float factor);

class CWindowSwitcherBase : public TWindow {
 public:
  // Releases the texture reference; never deletes the source or the target.
  ~CWindowSwitcherBase() override;

  // Runs the animator and moves on when the phase's animation has ended.
  void Update(float dt) override;

  // Draws the window (updated with 0) into the switch texture when the device can
  // draw into it; the sprite model "all" shows the texture whether or not drawing
  // succeeded.
  virtual void RenderWindow(TWindow* window);
  // The same with several windows drawn in order into the one picture.
  void RenderWindows(std::initializer_list<TWindow*> windows);

  const TSafePointer<TTexture*>& GetTexture() const { return texture_; }
  // Null once the window has died.
  TWindow* GetSourceWindow() const { return source_.Get(); }
  TWindow* GetTargetWindow() const { return target_.Get(); }
  // True from construction until the switch has opened its target.
  bool IsRunning() const { return phase_ != kDone; }

 protected:
  // The window part over the whole screen, the texture and the animation file; the
  // kinds start the switch themselves.
  CWindowSwitcherBase(TWindow* source, TWindow* target, const std::string& file);

  // The plain start: the source's picture, "start" current and updated with 0, the
  // switch opened in the source's place (the source detached, not deleted), the
  // switching flag set.
  void Begin();
  // Makes the animation current as the phase's animation. A missing one is logged and
  // ends its phase at the next check, so the switch never hangs with the flag set.
  void MakePhaseCurrent(const std::string& name);
  // The same, then the animator is updated with 0.
  void PlayPhase(const std::string& name);
  // Makes an animation current outside the phase machine ("reset"); updates with 0.
  void ShowStill(const std::string& name);
  // First phase over: the target's picture, and "end" made current (it runs from the
  // next update).
  virtual void OnFirstPhaseEnded();
  // Second phase over: Finish().
  virtual void OnSecondPhaseEnded();
  // Opens the target, closes the switch, clears the flag, then activates the target.
  void Finish();
  virtual void ActivateTarget() {}

  // In the animation, the functions "scale" and "pos" get 1 and (512, 384) as their
  // first key's value and the given scale and position as their last key's value.
  void SetZoomKeys(const std::string& animation, float scale, const TVec2& position);
  // The second key of the animation's function moves to that time.
  void SetSecondKeyTime(const std::string& animation, const std::string& function, float time);

 private:
  enum TPhase { kFirst, kSecond, kDone };
  bool PhaseEnded();

  // A closer may delete its quest in the first phase, and a screen may die under a
  // running switch: a freed source or target would be drawn, opened or activated.
  TSafePointer<TWindow*> source_;
  TSafePointer<TWindow*> target_;
  TSafePointer<TTexture*> texture_;
  TPhase phase_ = kFirst;
  std::string phaseAnimation_;
  bool phaseMissing_ = false;
};

template <class From, class To>
class CWindowSwitcher : public CWindowSwitcherBase {
 public:
  // The plain switch on "effects/switcher.xml", started at once.
  CWindowSwitcher(From* source, To* target) : CWindowSwitcher(source, target, kSwitcherFile) { Begin(); }

  From* GetSource() const { return GetSourceWindow() ? source_ : nullptr; }
  To* GetTarget() const { return GetTargetWindow() ? target_ : nullptr; }

 protected:
  // For the kinds that load another file or start in their own way.
  CWindowSwitcher(From* source, To* target, const std::string& file)
      : CWindowSwitcherBase(source, target, file), source_(source), target_(target) {}

  void ActivateTarget() override {
    if (To* target = GetTarget()) ActivateSwitchTarget(target);
  }

 private:
  From* source_;
  To* target_;
};
