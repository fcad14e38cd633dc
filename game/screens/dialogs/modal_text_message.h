#pragma once
// The simple message popups: a message with an optional "ok" button, and the news
// message. Without "ok" the first click anywhere closes them.

#include <string>

#include "game/screens/dialogs/popup.h"

class CModalTextMessage : public CPopup {
 public:
  KV_CLASS_TAG(CModalTextMessage, CPopup)

  explicit CModalTextMessage(const std::string& animationFile);

  // Loads the animation file through the popup pool.
  void Build() override;
  // Builds, adds "ok" when the handle "ok_pos" is not (0, 0), places the popup in the
  // fader under the name (its size from "back") and starts "start"; the message also
  // plays its appearance sound.
  virtual void Show(TWindowFader* fader, const std::string& name);

  // A message with a picture beside it: the text id localised into "text", the localised
  // "press" under it, and "images/<picture>" as "pic".
  void SetTextAndPicture(const std::string& textId, const std::string& picture);

  const std::string& GetAnimationFile() const { return animationFile_; }

 protected:
  void ShowWithoutSound(TWindowFader* fader, const std::string& name);

 private:
  std::string animationFile_;
};

// A notice over the screen in the map's message dialog: the localised text id beside
// Candy's picture, answering no script when closed. Answers its fader.
TWindowFader* ShowNotice(const std::string& textId);

class CNews : public CModalTextMessage {
 public:
  KV_CLASS_TAG(CNews, CModalTextMessage)

  CNews() : CModalTextMessage(std::string()) {}
  // "effects/news.xml" through the global pool.
  void Build() override;
  void Show(TWindowFader* fader, const std::string& name) override { ShowWithoutSound(fader, name); }
};
