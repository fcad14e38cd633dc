#pragma once
// Pop-up dialogs: a window drawn by its own animation file and shown through a fader.
// CPopup names the texts of its animation and the script result it reports;
// CModalTextMessage is a message with one "ok" button that makes its fader the
// exclusive window while it is shown.

#include <memory>
#include <string>

#include "ui/buttons/button.h"
#include "ui/popup_id.h"
#include "ui/window.h"

class TWindowFader;

class CPopup : public TWindow, public IPopupId {
 public:
  KV_CLASS_TAG(CPopup, TWindow)

  // The animation file gives the window its pictures and text models.
  explicit CPopup(const std::string& file);

  // The text model of that name shows the localised text of the key.
  void SetText(const std::string& model, const std::string& key);
  // The name the result is reported under; "" reports to no script.
  void SetResultName(const std::string& name) { resultName_ = name; }
  std::string GetPopupId() const override { return resultName_; }

 private:
  std::string resultName_;
};

class CModalTextMessage : public CPopup {
 public:
  KV_CLASS_TAG(CModalTextMessage, CPopup)

  explicit CModalTextMessage(const std::string& file);

  // Adds the "ok" button, goes into the fader under the name, makes the fader the
  // exclusive window and plays "start".
  void Show(TWindowFader* fader, const std::string& name);

  void Draw() override;
  void Update(float dt) override;
  bool OnMouseDown(const TPoint& point) override;
  bool OnMouseUp(const TPoint& point) override;
  bool OnMouseMove(const TPoint& point) override;

  CButton<CModalTextMessage>* GetOkButton() const { return ok_.get(); }

 private:
  // "ok": the fader hides the message.
  void OnButton(const std::string& name);

  std::unique_ptr<CButton<CModalTextMessage>> ok_;
  TWindowFader* fader_ = nullptr;  // the fader owns this window
};

// The route help of the scenes' button entities: "effects/route_help.xml" with the
// texts "route1".."route3", 60 pixels above the centre, in a fader of its own. Answers
// the fader.
TWindow* OpenRouteHelpDialog();
