#pragma once
// The credits: a popup whose child window scrolls the lines read from "credits.txt".
// The file is XML; every "DEV" element of its root is a section, its attribute "id"
// the title and the attribute "val" of each child a line.

#include <string>

#include "game/screens/dialogs/popup.h"

class CCredits : public CPopup {
 public:
  KV_CLASS_TAG(CCredits, CPopup)

  // The window of the lines: 320 × 360 at (135, 220) in the popup; clicks pass through.
  class CCreditsText : public TWindow {
   public:
    CCreditsText();
    bool OnMouseDown(const TPoint&) override { return false; }
  };

  // "effects/credits.xml", then the lines into the text window's "effects/credits_text.xml",
  // one text model per line 25 pixels apart, scrolled together by "start".
  void Build() override;
  // Builds and places the popup; without buttons any click closes it.
  void Setup(TWindowFader* fader, const std::string& name);

  CCreditsText* GetText() const { return text_; }

 private:
  CCreditsText* text_ = nullptr;  // a child window
};

// The credit lines in file order: a title or a line each, counted with one empty line
// after every section; the count names the line's model ("text_<index>") and gives its
// vertical offset. Empty when the file is missing.
struct TCreditLine {
  std::string text;
  bool title = false;
  int index = 0;
  int offset = 0;
};
std::vector<TCreditLine> ReadCreditLines(const std::string& path);

// The credits in a dialog fader of their own under "credits", shown.
CCredits* OpenCredits();
