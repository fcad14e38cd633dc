#pragma once
// A sliding panel: a window over a screen edge that slides in along the path of
// "effects/panel_move.xml", holds buttons and at most one content list, takes a click
// only where its "back" picture is opaque, and moves the held entity with the mouse.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/rect.h"
#include "ui/buttons/ibutton.h"
#include "ui/window.h"

class CQuestHost;
class ICollectPanel;
class TTexturePool;
class TXmlNode;

class IPanel : public TWindow {
 public:
  KV_CLASS_TAG(IPanel, TWindow)

  IPanel();
  // The content first, then the buttons, then the window.
  ~IPanel() override;

  void Draw() override;
  void Update(float dt) override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;

  // Loads the slide animation: "move" runs from one panel height below the panel's
  // rectangle up to it.
  virtual void Show(TTexturePool* pool);
  virtual void MoveIn();
  virtual void Hide();
  // A panel button was clicked.
  virtual void OnCommand(const std::string& name) = 0;
  // Whether the "back" picture is opaque under the point (panel coordinates).
  virtual bool HitTestBack(const TPoint& point);
  virtual void LoadContent(TXmlNode& element);
  virtual void SaveContent(TXmlNode& element);

  // The current animation still runs.
  bool IsMoving();
  bool IsShown() const { return shown_; }
  // The open flag alone, without a slide (the build hands the screen between panels).
  void SetShown(bool shown) { shown_ = shown; }
  CQuestHost* GetOwner() const { return owner_; }
  ICollectPanel* GetContent() const { return content_; }
  TPoint GetLastMousePoint() const { return lastMouse_; }
  const std::vector<std::unique_ptr<IButton>>& Buttons() const { return buttons_; }
  // False when the file gave no "back" picture or no two-key "move" path.
  bool CanSlide() const { return canSlide_; }

 protected:
  void SetOwner(CQuestHost* owner) { owner_ = owner; }
  // The panel owns the content unless a subclass sets it back to null first.
  void SetContent(ICollectPanel* content) { content_ = content; }
  void AddButton(std::unique_ptr<IButton> button) { buttons_.push_back(std::move(button)); }
  // The "back" picture and its centre.
  void SetBackPicture(const std::string& file, float centreX, float centreY);
  // For a subclass with a slide of its own.
  void MarkSlidable(bool canSlide) { canSlide_ = canSlide; }
  // For a subclass that handles the pointer's moves without IPanel::OnMouseMove.
  void SetLastMousePoint(const TPoint& point) { lastMouse_ = point; }

  bool shown_ = false;

 private:
  CQuestHost* owner_ = nullptr;
  ICollectPanel* content_ = nullptr;  // owned
  TPoint lastMouse_;
  std::vector<std::unique_ptr<IButton>> buttons_;
  bool canSlide_ = false;
};
