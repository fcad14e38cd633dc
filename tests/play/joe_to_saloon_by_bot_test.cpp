// The demo map's whole chain played by the player bot from a new player's start: Joe's
// three days, each chosen on the day chooser and closed through its results; back to the
// map through the chooser's menu, where the report pays what the days left in deposit;
// the saloon bought through its purchase dialog with that money alone; its first day;
// and back on the map the report with a row for each restaurant, closed by a click.
// Every click goes through the window's message queue at a screen point, and frames
// step by a fixed time, so a seed plays the same on any machine.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "engine/settings/game_progress.h"
#include "game/screens/dialogs/pause_menus.h"
#include "game/screens/map/buy_rest.h"
#include "game/screens/map/game_map.h"
#include "game/screens/results/report_cell.h"
#include "game/screens/results/report_window.h"
#include "game/world/movers/star_mover2.h"
#include "tests/play/joes_days_by_bot.h"

namespace {

using live_dialogs::LiveDialog;

constexpr float kNewPurse = 1000.0f;
constexpr float kSaloonPrice = 1400.0f;

class JoeToSaloonByBot : public JoesDaysByBot, public testing::WithParamInterface<uint32_t> {
 protected:
  static TGameProgress& Progress() { return *GetGameProgress(); }
  static bool MapOnTop() { return GetTopWindow() == CurrentGameMap && !GetSwitchingFlag(); }

  // The day played and closed; the purse's gain during it is added to earned.
  ::testing::AssertionResult PlayDayEarning(CBuild* build, size_t day, uint32_t seed, float* earned) {
    const float before = Progress().mMoney;
    ::testing::AssertionResult played = PlayDay(build, day, seed);
    *earned += Progress().mMoney - before;
    return played;
  }

  // The chooser's "menu" (the chooser opened first when it is closed), then the pause
  // menu's "map": the map on top.
  ::testing::AssertionResult LeaveForTheMap(CBuild* build) {
    CLevelPanel* chooser = LevelPanelOf(build);
    if (!chooser) return ::testing::AssertionFailure() << build->GetName() << " has no day chooser";
    if (!build->GetDayChooser()->IsOpen()) ClickPanelButton(*build->BuildPanel(), "switch");
    // The chooser drops clicks while a star flies to its slot: a player waits for it.
    FramesUntil([chooser] { return !chooser->IsMoving() && CStarMover2::StarFlightCount() == 0; });
    if (!ClickPanelButton(*chooser, "menu")) return ::testing::AssertionFailure() << "the chooser has no menu button";
    if (!FramesUntil([] { return LiveDialog<CBuildMenu>() != nullptr; }))
      return ::testing::AssertionFailure() << "the chooser's menu button opened no pause menu";
    day_bot::Frames(8);  // the menu settles as a player reads it
    if (!ClickDialogButton(*LiveDialog<CBuildMenu>(), "map"))
      return ::testing::AssertionFailure() << "the pause menu has no map button";
    if (!FramesUntil(MapOnTop)) return ::testing::AssertionFailure() << "the map did not come back";
    return ::testing::AssertionSuccess();
  }

  // The report the map shows on return, counted to its total and clicked away; its rows'
  // restaurants. The purse must grow by the total.
  static std::vector<std::string> CloseReport(int* total) {
    std::vector<std::string> rows;
    if (!FramesUntil([] { return LiveDialog<CReportWindow>() != nullptr; })) {
      ADD_FAILURE() << "no report on the map";
      return rows;
    }
    CReportWindow* report = LiveDialog<CReportWindow>();
    for (const auto& cell : report->Cells()) rows.push_back(cell->GetRestaurant());
    EXPECT_TRUE(FramesUntil([report] { return report->IsCountDone(); }));
    *total = report->GetTotal();
    const float before = Progress().mMoney;
    TSafePointer<TWindow*> gone(report);
    day_bot::Click(TPoint(500, 400));
    EXPECT_TRUE(FramesUntil([&gone] { return gone.IsNull() && !TopFader(); }));
    EXPECT_FLOAT_EQ(Progress().mMoney, before + static_cast<float>(*total));
    return rows;
  }
};

TEST_P(JoeToSaloonByBot, JoesDaysEarnTheSaloonWhoseFirstDayEndsInAReportOfBoth) {
  const uint32_t seed = GetParam();
  day_bot::FixedStepScope step(kFrameMs);
  CBuild* joe = EnterJoesBuild();
  ASSERT_NE(joe, nullptr);
  ASSERT_FLOAT_EQ(Progress().mMoney, kNewPurse);

  float earned = 0.0f;
  std::ostringstream days;
  for (size_t day = 0; day < 3; ++day) {
    const float before = earned;
    ASSERT_TRUE(PlayDayEarning(joe, day, seed * 10 + uint32_t(day), &earned));
    days << " day " << day + 1 << ": " << earned - before << ";";
  }
  ASSERT_TRUE(LeaveForTheMap(joe));
  EXPECT_FLOAT_EQ(Progress().mMoney, kNewPurse + earned);
  int joesDeposit = 0;
  EXPECT_EQ(CloseReport(&joesDeposit), std::vector<std::string>{"joe"});
  const float purse = Progress().mMoney;
  EXPECT_FLOAT_EQ(purse, kNewPurse + earned + static_cast<float>(joesDeposit));

  day_bot::Click(TPoint(155, 480));  // the saloon's front
  ASSERT_TRUE(FramesUntil([] { return LiveDialog<CBuyRest>() != nullptr; }));
  CBuyRest* dialog = LiveDialog<CBuyRest>();
  day_bot::Frames(8);  // the dialog settles as a player reads the price
  ASSERT_GE(purse, kSaloonPrice) << "Joe's days earned" << days.str() << " and the report paid " << joesDeposit;
  std::printf("seed %u: Joe's days earned%s the report paid %d: %.0f in the purse at the saloon's price %.0f\n", seed,
              days.str().c_str(), joesDeposit, purse, kSaloonPrice);
  ASSERT_FALSE(dialog->GetBuyButton()->IsDisabled());
  ASSERT_TRUE(ClickDialogButton(*dialog, "buy"));
  ASSERT_TRUE(dialog->IsBought());
  EXPECT_FLOAT_EQ(Progress().mMoney, purse - kSaloonPrice);

  ASSERT_TRUE(FramesUntil([] { return TopBuild() && TopBuild()->GetName() == "western" && !GetSwitchingFlag(); }));
  CBuild* saloon = TopBuild();
  EXPECT_EQ(Progress().GetRestaurantState("western"), 1);
  Dismiss(0, "the saloon's welcome");
  ASSERT_TRUE(FramesUntil([] { return !TopFader(); }));
  ASSERT_TRUE(PlayDay(saloon, 0, seed));

  ASSERT_TRUE(LeaveForTheMap(saloon));
  int deposits = 0;
  EXPECT_EQ(CloseReport(&deposits), (std::vector<std::string>{"joe", "western"}));
  EXPECT_TRUE(MapOnTop());
}

INSTANTIATE_TEST_SUITE_P(Seeds, JoeToSaloonByBot, testing::Values(1u, 2u, 3u),
                         [](const testing::TestParamInfo<uint32_t>& info) {
                           return "seed" + std::to_string(info.param);
                         });

}  // namespace
