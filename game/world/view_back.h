#pragma once
// The frame in which a quest shows a child view: a darkened screen, the view's picture
// fading in and out, a border, and for some views captions and a skip button. While it
// animates the view is shown as a picture; once fully shown the live view becomes the
// frame's child and is opened; when hidden the view is closed, pictured again, and the
// frame fades out and leaves the quest.

#include <memory>
#include <string>

#include "anim/core/animator.h"
#include "engine/assets/texture.h"
#include "engine/safe/safe_pointer.h"
#include "ui/window.h"

class CHintButton3;
class CQuestHost;
class CText;
class CView;

class CViewBack : public TWindow {
 public:
  KV_CLASS_TAG(CViewBack, TWindow)

  explicit CViewBack(CQuestHost* quest);
  ~CViewBack() override;

  void Draw() override;
  void DrawOver() override;
  void Update(float dt) override;
  bool OnRightDown(const TPoint&) override { return false; }
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;

  // Makes the view the framed one: skip button and captions by its name, centred on the
  // frame's "pos.h", its picture rendered.
  void SetCaptions(CView* view);
  void Show();
  // Closes the view and fades the frame out; it leaves the quest when the fade ends.
  void Hide();
  // Closes the view and leaves the quest at once.
  void Close();
  // The skip button's click.
  void OnButton(const std::string& name);

  CView* GetView() const;
  CHintButton3* GetSkipButton() const { return skip_.get(); }
  // The skip button's caption, which the frame writes: the "text" model of the button's
  // animator when it is a text model, else null.
  CText* GetTextModel() const;
  CAnimator& GetFrameAnimator() { return frame_; }
  bool IsShown() const { return shown_; }
  bool IsHiding() const { return hiding_; }
  bool IsAttached() const { return attached_; }
  bool IsSkipEnabled() const { return skipEnabled_; }
  bool AreCaptionsShown() const { return captionsShown_; }

  // The names of the views that get a skip button.
  static bool IsSkippable(const std::string& viewName);

 private:
  void SetTrans(const char* handle, float value);
  float Trans() const;
  // The view drawn at (0, 0) into "view_back", which the model "view" then shows.
  void RenderViewPicture();
  void LeaveQuest();

  std::unique_ptr<CHintButton3> skip_;
  CAnimator frame_;
  // Safe: a view deleted while framed (the quest ended, the view replaced) is never
  // attached, drawn or closed after it is freed.
  TSafePointer<TWindow*> view_;
  bool captionsShown_ = false;
  bool shown_ = false;
  bool hiding_ = false;
  bool attached_ = false;
  bool skipEnabled_ = false;
  CQuestHost* quest_;
  TSafePointer<TTexture*> viewPicture_;
  float backWidth_ = 0.0f;
  float backHeight_ = 0.0f;
};
