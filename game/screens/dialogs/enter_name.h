#pragma once
// The name entry: the first player's, a new player's and a new name. It takes at most
// 10 characters (UTF-16 units) that the font can draw; spaces, ';' (it separates the
// names of the profile list) and control characters are ignored.

#include <string>

#include "game/screens/dialogs/popup.h"

class CEnterName : public CPopup {
 public:
  KV_CLASS_TAG(CEnterName, CPopup)

  // The callback answers whether a name is accepted.
  explicit CEnterName(EnterCallBack callback);

  // "effects/entername.xml" through the global pool, "entername" as its question.
  void Build() override;
  // Builds, adds "yes" and "no" ("cancel"), places the popup under the name and shows
  // the initial text.
  void Setup(TWindowFader* fader, const std::string& name, const std::string& initialText);
  // "no" hides; "yes" asks the callback with the typed name: true hides, false says
  // "nameinuse"; an empty name says "pleaseenteraname".
  void OnButton(const std::string& name) override;
  // Backspace removes the last character, Enter is "yes"; every key is taken.
  bool OnKey(int32_t code) override;
  // A typed character in the system's code page.
  bool OnChar(int32_t code) override;

  const std::string& GetTypedName() const { return name_; }

 private:
  void ShowName();

  EnterCallBack callback_;
  std::string name_;  // UTF-8
};

// A name entry in a dialog fader of its own under "pop", shown.
CEnterName* OpenEnterName(const std::string& initialText, EnterCallBack callback);

// At most this many UTF-16 units.
inline constexpr size_t kMaxNameUnits = 10;
