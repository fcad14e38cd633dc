#pragma once
// Joe's build in the started engine (JoeBuildEntry) with its days chosen and played as a
// player does: the build panel's switch button opens the day chooser, a click selects
// the day's tile, "Play" starts it, and the player bot plays it to its results card.
// Runs enter the build with a FixedStepScope already open, so that the popups' settling
// is counted in game time and a loaded machine does not click one before it settles.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/level/game.h"
#include "game/level/game_panel.h"
#include "game/quest/build.h"
#include "game/quest/day_chooser.h"
#include "game/quest/panel/build_panel.h"
#include "game/screens/dialogs/pause_menus.h"
#include "game/screens/map/level_chooser.h"
#include "game/screens/map/level_panel.h"
#include "game/screens/map/level_tile.h"
#include "tests/play/day_player_bot.h"
#include "tests/play/joe_build_entry.h"
#include "tests/support/game/live_dialogs.h"
#include "ui/window_manager.h"

class JoesDaysByBot : public JoeBuildEntry {
 protected:
  static constexpr int kFrameMs = 80;
  // Ten minutes of play: a day of six guests takes a few.
  static constexpr int kFrameBound = 10 * 60 * 1000 / kFrameMs;
  // Bounds of the waits for a screen, in frames: they end when the screen shows what
  // they wait for, long before.
  static constexpr int kScreenBound = 30 * 1000 / kFrameMs;

  template <class Done>
  static bool FramesUntil(Done done, int frameBound = kScreenBound) {
    return day_bot::FramesUntil(done, frameBound);
  }
  // The restaurant entered from the map by a click on its front; what it shows first (a
  // welcome) is answered by answerWhatIsShown. The build on top, or null.
  template <class Answer>
  static CBuild* EnterRestaurant(const char* name, TPoint front, Answer answerWhatIsShown) {
    day_bot::Click(front);
    if (!FramesUntil([] { return TopBuild() && !GetSwitchingFlag(); })) return nullptr;
    CBuild* build = TopBuild();
    if (build->GetName() != name) return nullptr;
    day_bot::Frames(20);
    answerWhatIsShown();
    return GetTopWindow() == build ? build : nullptr;
  }

  // A click on a named button of a panel.
  static bool ClickPanelButton(IPanel& panel, const std::string& name) {
    for (const auto& button : panel.Buttons()) {
      auto* placed = CastByTag<CButton<IPanel>>(button.get());
      if (!placed || button->GetName() != name) continue;
      day_bot::Click(live_dialogs::ButtonCentre(*placed, panel.GetAbsRect()));
      return true;
    }
    return false;
  }
  // A point of the chooser where only that tile answers, on the screen.
  static std::optional<TPoint> PointOnTile(CLevelPanel& chooser, CLevel& tile) {
    const TRect& box = chooser.GetAbsRect();
    for (int y = 4; y < box.bottom - box.top; y += 4)
      for (int x = 4; x < box.right - box.left; x += 4) {
        if (!tile.HitTest(TPoint(x, y))) continue;
        return TPoint(box.left + x, box.top + y);
      }
    return std::nullopt;
  }
  // The build's switch button opens the chooser (when it is closed); a click on the
  // day's tile selects it and "Play" starts it. The day on top, or null.
  CGame* ChooseAndStart(CBuild* build, size_t day) {
    CLevelPanel* chooser = LevelPanelOf(build);
    if (!chooser) return nullptr;
    if (!build->GetDayChooser()->IsOpen()) {
      if (!ClickPanelButton(*build->BuildPanel(), "switch")) return nullptr;
      RunFramesUntil([chooser] { return !chooser->IsMoving(); });
    }
    CLevel* tile = chooser->Tiles().at(day);
    if (chooser->GetSelected() != tile) {
      const std::optional<TPoint> at = PointOnTile(*chooser, *tile);
      if (!at) return nullptr;
      day_bot::Click(*at);
      day_bot::Frames(20);  // two clicks in a row would play it: a player's pause
    }
    if (chooser->GetSelected() != tile) return nullptr;
    if (!ClickPanelButton(*chooser, "hat_play")) return nullptr;
    RunFramesUntil([] { return CastByTag<CGame>(GetTopWindow()) && !GetSwitchingFlag(); });
    return CastByTag<CGame>(GetTopWindow());
  }
  // The day from the chooser to its results, closed; the build back on top.
  // frames, when given, gets the frames the day took to its results.
  ::testing::AssertionResult PlayDay(CBuild* build, size_t day, uint32_t seed, int* frames = nullptr) {
    CGame* game = ChooseAndStart(build, day);
    if (!game) return ::testing::AssertionFailure() << "seed " << seed << ": the day did not start";
    day_bot::DayPlayerBot bot(seed);
    const day_bot::TPlayResult played = bot.PlayToResults(*game, kFrameBound);
    if (frames) *frames = played.frames;
    if (!played.reachedResults) {
      EndDay(game, build);  // the next seed starts from the build again
      return ::testing::AssertionFailure()
             << "seed " << seed << ": no results after " << played.frames << " frames; " << played.stall;
    }
    if (!played.unmet.empty())
      return ::testing::AssertionFailure() << "seed " << seed << ": after an idle wait " << played.unmet;
    if (!day_bot::DayPlayerBot::CloseResults(kFrameBound))
      return ::testing::AssertionFailure() << "seed " << seed << ": the results card stayed";
    RunFramesUntil([build] { return GetTopWindow() == build && !GetSwitchingFlag(); });
    if (GetTopWindow() != build)
      return ::testing::AssertionFailure() << "seed " << seed << ": no way back to the build";
    return ::testing::AssertionSuccess();
  }
  // The day's pause menu from the cook panel's menu button; null when it did not come.
  static CGameMenu* OpenDayMenu(CGame& game) {
    day_bot::Click(live_dialogs::ButtonCentre(game.GetPanel().GetMenuButton(), TRect(0, 0, 1024, 768)));
    RunFramesUntil([] { return live_dialogs::LiveDialog<CGameMenu>() != nullptr; });
    return live_dialogs::LiveDialog<CGameMenu>();
  }
  static bool ClickDialogButton(CPopup& popup, const std::string& name) {
    for (const auto& button : popup.Buttons()) {
      auto* placed = CastByTag<TPopupButton>(button.get());
      if (!placed || button->GetName() != name) continue;
      day_bot::Click(live_dialogs::ButtonCentre(*placed, popup.GetAbsRect()));
      return true;
    }
    return false;
  }
};
