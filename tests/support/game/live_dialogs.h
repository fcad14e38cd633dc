#pragma once
// The game's dialogs as the player meets them in the started engine: the live dialog on
// top, and a click on one of its buttons through the program's input hook.

#include <gtest/gtest.h>

#include <string>

#include "game/screens/dialogs/options.h"
#include "game/screens/dialogs/popup.h"
#include "tests/support/game/game_start_fixture.h"
#include "tests/support/game/screen_input.h"
#include "ui/window_fader.h"
#include "ui/window_manager.h"

namespace live_dialogs {

// The dialog on top once its fader made it live, when it is of that kind.
template <class T>
T* LiveDialog() {
  auto* fader = CastByTag<TWindowFader>(GetTopFader());
  if (!fader || fader->Children().empty()) return nullptr;
  return CastByTag<T>(fader->Children().front());
}

// The centre of a button placed in its owner's area, on the screen.
template <class TButton>
TPoint ButtonCentre(const TButton& button, const TRect& owner) {
  return TPoint(owner.left + static_cast<int>(button.GetPos().x) + button.GetWidth() / 2,
                owner.top + static_cast<int>(button.GetPos().y) + button.GetHeight() / 2);
}

// Clicks the popup's button of that name.
inline void ClickButton(CPopup* popup, const std::string& name) {
  ASSERT_NE(popup, nullptr);
  for (const auto& button : popup->Buttons()) {
    if (button->GetName() != name) continue;
    auto* placed = CastByTag<TPopupButton>(button.get());
    ASSERT_NE(placed, nullptr) << name;
    const TPoint at = ButtonCentre(*placed, popup->GetAbsRect());
    screen_input::Click(at.x, at.y);
    return;
  }
  FAIL() << "no button " << name;
}

// "options" of a pause menu opens the options over it; Escape closes them and the
// menu is live again.
template <class TMenu>
void ExpectOptionsReturnTo(TMenu* menu) {
  ClickButton(menu, "options");
  GameStart::RunFramesUntil([] { return LiveDialog<COptions>() != nullptr; });
  ASSERT_NE(LiveDialog<COptions>(), nullptr);
  screen_input::Key(27);
  GameStart::RunFramesUntil([menu] { return LiveDialog<TMenu>() == menu; });
  ASSERT_EQ(LiveDialog<TMenu>(), menu);
}

}  // namespace live_dialogs
