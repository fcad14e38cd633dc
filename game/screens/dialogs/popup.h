#pragma once
// The base of every dialog and menu that opens over a screen. A popup is a window with
// an animator (its look, with a sprite model "back" as its background) and a list of
// owned buttons; it lives inside a TWindowFader that fades it in and out. A subclass
// builds its look in Build, adds its buttons, then calls PlaceButtons with the fader;
// the buttons report clicks to OnButton by name.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/buttons/button.h"
#include "ui/popup_window.h"
#include "ui/window.h"

class TTexturePool;
class TWindowFader;
class CPopup;

using TPopupButton = CButton<CPopup>;

// The opener's answer to a dialog (a typed name, "yes" of a confirmation): true accepts.
using EnterCallBack = std::function<bool(const std::string&)>;

// The texture pool shared by every popup: made by the first popup of a run, released
// when the window layer shuts down.
TTexturePool* PopupTexturePool();
void ReleasePopupTexturePool();

class CPopup : public TPopupWindow {
 public:
  // A popup has no class tag of its own: it answers as a pop-up window. Hiding the
  // inherited tag keeps a cast by tag from taking any pop-up window (a stand-in result
  // window, say) for a CPopup.
  static TClassTag ClassTag() = delete;

  // Named "popup"; its animator takes PopupTexturePool.
  CPopup();
  ~CPopup() override;

  void Draw() override;
  // Plays "start" once the fader has taken the popup as its child, then updates the
  // animator and the buttons.
  void Update(float dt) override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;

  // Loads the popup's animation file and fills its models.
  virtual void Build() = 0;
  // Sizes the popup (0 takes the size of "back"), hands it to the fader and centres it
  // there, sets "pos.h" to the centre, names the window and moves each button to its
  // "<name>_pos" handle when that is not (0, 0).
  virtual void PlaceButtons(TWindowFader* fader, const std::string& name, int32_t width, int32_t height);
  // The localised text of the id into the named text model.
  virtual void SetText(const std::string& textId, const std::string& model);
  virtual void SetBoldText(const std::string& textId, const std::string& model);
  // The value as it is (not localised), bold.
  virtual void SetBoldValue(const std::string& value, const std::string& model);
  // The picture "images/" + name from the popup pool on the named sprite model.
  virtual void SetPicture(const std::string& picture, const std::string& model);
  // "ok" asks the fader to hide; other names do nothing.
  virtual void OnButton(const std::string& name);

  // Logs "Screen: dialog" with the stem of the animation file; PlaceButtons does it for
  // a popup handed to a fader.
  void LogOpened();

  void SetResultName(const std::string& id) { resultId_ = id; }
  std::string GetPopupId() const override { return resultId_; }

  // A button whose click calls OnButton with its name; appended to the list.
  TPopupButton* AddButton(const std::string& name, const std::string& pictureSet);
  // The same with a localised caption in the menus' button font.
  TPopupButton* AddTextButton(const std::string& name, const std::string& pictureSet, const std::string& captionId);
  void AppendButton(std::unique_ptr<IButton> button);
  // Takes the button out of the list; the caller owns it then.
  std::unique_ptr<IButton> TakeButton(IButton* button);
  const std::vector<std::unique_ptr<IButton>>& Buttons() const { return buttons_; }
  IButton* FindButton(const std::string& name) const;

  TWindowFader* GetFader() const;
  // Asks the fader (when there is one) to fade the popup out.
  void RequestHide();
  int32_t GetX() const { return x_; }
  int32_t GetY() const { return y_; }
  bool IsStarted() const { return started_; }

 protected:
  // The vector handle of the animator, (0, 0) when missing.
  TVec2 HandleVector(const std::string& path);
  void SetHandleVector(const std::string& path, const TVec2& value);
  void SetHandleFloat(const std::string& path, float value);

 private:
  std::vector<std::unique_ptr<IButton>> buttons_;
  std::string resultId_;
  bool started_ = false;
  TSafePointer<TWindow*> fader_;
  int32_t x_ = 0;
  int32_t y_ = 0;
};

// A popup button with a caption: font "fonts/buttons_fnt.mvec", size 28, white, the
// caption localised.
std::unique_ptr<TPopupButton> CreateTextButton(CPopup* owner, TTexturePool* pool, const std::string& name,
                                               const std::string& pictureSet, const std::string& captionId);
