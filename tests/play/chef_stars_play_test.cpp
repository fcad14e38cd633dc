// The chef's stars earned in the saloon's build in the started engine, as a player earns
// them: the floor swept by clicks finishes the room's first task group, its stars fly to
// the star counter and land in the restaurant's record, and the day's results card shows
// them. A quit while the stars are still flying neither loses them nor counts them twice
// after the new start.

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/batch.h"
#include "engine/settings/game_progress.h"
#include "game/quest/build.h"
#include "game/quest/tasks/task_manager.h"
#include "game/screens/map/buy_rest.h"
#include "game/screens/map/game_map.h"
#include "game/screens/results/statistic.h"
#include "game/world/build_view.h"
#include "game/world/movers/star_mover2.h"
#include "tests/play/build_room_reads.h"
#include "tests/play/joes_days_by_bot.h"
#include "tests/play/quit_by_close_button.h"
#include "tests/support/game/live_dialogs.h"

using build_room::kSaloonsRubbish;
using build_room::TasksOf;

namespace {

using live_dialogs::LiveDialog;

const TPoint kSaloonFront(155, 480);
// The saloon's floor task is its first group alone; finishing it earns two stars.
constexpr float kSweepStars = 2.0f;

class ChefStars : public JoesDaysByBot {
 protected:
  ChefStars() { frameStepMs_ = kFrameMs; }
  static TGameProgress& Progress() { return *GetGameProgress(); }
  static bool MapOnTop() { return CurrentGameMap && GetTopWindow() == CurrentGameMap && !GetSwitchingFlag(); }
  static bool SaloonOnTop() { return TopBuild() && TopBuild()->GetName() == "western" && !GetSwitchingFlag(); }
  static void ClickPiece(CBuild* build, const std::string& id) {
    const TBatchImage* layer = build->GetLayer("room." + id);
    ASSERT_NE(layer, nullptr) << id;
    day_bot::Click(TPoint(layer->x + layer->width / 2, layer->y + layer->height / 2));
    for (int frame = 0; frame < 100 && build->FindEntity(id); ++frame) day_bot::Frame();
    ASSERT_EQ(build->FindEntity(id), nullptr) << id << " goes into the bin";
  }
  // The map's welcome and the tutorial question answered, the saloon bought through its
  // dialog with a purse that allows it, and its welcome clicked away.
  CBuild* BuyTheSaloon() {
    Dismiss(0, "the map's welcome");
    Dismiss(kEscape, "the tutorial question");
    RunFramesUntil([] { return !TopFader(); });
    Progress().mMoney = 5000.0f;
    day_bot::Click(kSaloonFront);
    RunFramesUntil([] { return LiveDialog<CBuyRest>() != nullptr; });
    CBuyRest* dialog = LiveDialog<CBuyRest>();
    if (!dialog) return nullptr;
    day_bot::Frames(8);
    if (!ClickDialogButton(*dialog, "buy")) return nullptr;
    RunFramesUntil(SaloonOnTop);
    if (!SaloonOnTop()) return nullptr;
    Dismiss(0, "the saloon's welcome");
    RunFramesUntil([] { return !TopFader(); });
    day_bot::Frames(20);
    return TopBuild();
  }
  // The rubbish clicked into the bin: the floor task, the whole first group, is done.
  static void SweepTheFloor(CBuild* build) {
    CTaskManager* tasks = TasksOf(build);
    ASSERT_TRUE(tasks && tasks->GetCurrentTask());
    CTaskManager::CTask* floor = tasks->GetCurrentTask();
    ASSERT_EQ(floor->GetId(), "sweep_floor");
    for (const char* piece : kSaloonsRubbish) ClickPiece(build, piece);
    RunFramesUntil([floor] { return floor->IsDone(); });
    ASSERT_TRUE(floor->IsDone());
  }
};

TEST_F(ChefStars, ASweptFloorEarnsStarsThatTheDaysResultsCardShows) {
  day_bot::FixedStepScope step(kFrameMs);
  CBuild* build = BuyTheSaloon();
  ASSERT_NE(build, nullptr);
  EXPECT_EQ(Progress().GetCScore("western"), 0.0f);

  SweepTheFloor(build);
  RunFramesUntil([] { return CStarMover2::StarFlightCount() == 0 && Progress().GetCScore("western") >= kSweepStars; });
  EXPECT_EQ(CStarMover2::StarFlightCount(), 0);
  EXPECT_EQ(Progress().GetCScore("western"), kSweepStars);

  CGame* game = ChooseAndStart(build, 0);
  ASSERT_NE(game, nullptr);
  day_bot::DayPlayerBot bot(7);
  ASSERT_TRUE(bot.PlayToResults(*game, kFrameBound).reachedResults);
  TWindowFader* fader = TopFader();
  auto* card = CastByTag<CStatistic>(fader ? fader->FindWindow("popup") : nullptr);
  ASSERT_NE(card, nullptr);
  for (int star = 1; star <= 6; ++star) {
    SCOPED_TRACE(star);
    CFloatHandle* shown = AsFloatHandle(card->GetAnimator().GetHandle("star_" + std::to_string(star) + ".trans"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetValue(), star <= kSweepStars ? 1.0f : 0.0f);
  }
  EXPECT_TRUE(day_bot::DayPlayerBot::CloseResults(kFrameBound));
}

TEST_F(ChefStars, StarsInFlightAtTheQuitAreCountedOnceAfterTheNewStart) {
  day_bot::FixedStepScope step(kFrameMs);
  CBuild* build = BuyTheSaloon();
  ASSERT_NE(build, nullptr);
  SweepTheFloor(build);
  RunFramesUntil([] { return CStarMover2::StarFlightCount() > 0; });
  ASSERT_GT(CStarMover2::StarFlightCount(), 0) << "the stars take off";
  ASSERT_LT(Progress().GetCScore("western"), kSweepStars) << "the quit comes before they have all landed";

  ASSERT_TRUE(quit_by_close_button::Quit());
  EXPECT_EQ(CStarMover2::StarFlightCount(), 0);
  StartEngine();
  RunFramesUntil(MapOnTop);
  ASSERT_TRUE(MapOnTop());
  // Entered, and entered again after another new start: the stars are there once.
  for (int entry = 0; entry < 2; ++entry) {
    SCOPED_TRACE(entry);
    day_bot::Click(kSaloonFront);
    RunFramesUntil(SaloonOnTop);
    ASSERT_TRUE(SaloonOnTop());
    day_bot::Frames(20);
    RunFramesUntil([] { return CStarMover2::StarFlightCount() == 0; });
    day_bot::Frames(20);
    EXPECT_EQ(Progress().GetCScore("western"), kSweepStars);
    ASSERT_TRUE(quit_by_close_button::Quit());
    StartEngine();
    RunFramesUntil(MapOnTop);
    ASSERT_TRUE(MapOnTop());
  }
}

}  // namespace
