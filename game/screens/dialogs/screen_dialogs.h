#pragma once
// The dialogs each kind of screen opens, as makers its registration points take: its
// pause menu, a message window and a completion picture. Each maker opens its dialog
// in a new fader on top, shown, and answers that fader; the screen watches the fader
// and reads the dialog's result id (GetActivePopupId) when it closes.

#include <functional>
#include <string>

class TWindowFader;

struct TScreenDialogs {
  std::function<TWindowFader*()> openPauseMenu;
  // A CModalTextMessage of the animation file in a fader of "effects/window_menu.xml"
  // over "effects/fade.xml", under the name "popup", reporting under the result id.
  std::function<TWindowFader*(const std::string& file, const std::string& resultId)> showMessage;
  // A location's message: a CModalTextMessage of "effects/modal_text_map.xml" in a fader
  // of "effects/window.xml" over "effects/fade.xml", the text id with the picture beside
  // it, under the name "popup", reporting under the text id.
  std::function<TWindowFader*(const std::string& textId, const std::string& picture)> showTextMessage;
  // A CCompleteWindow of the kind ("location" or "quest") under the name "popup", in a
  // fader of "effects/window_level_complete.xml" over "effects/fade_complete.xml" for a
  // location, "effects/fade.xml" for a quest.
  std::function<TWindowFader*(const std::string& kind, const std::string& resultId)> showComplete;
};

TScreenDialogs CookingDayDialogs();
TScreenDialogs QuestDialogs();
TScreenDialogs BuildDialogs();
TScreenDialogs MapDialogs();
