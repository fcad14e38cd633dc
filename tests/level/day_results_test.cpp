// The end of a cooking day on Joe's level: the results over a fader, closing them, a
// message popup that does not end the day, and the multi-click alert's budget, block and path.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "anim/core/anim_function.h"
#include "anim/core/handle.h"
#include "game/level/least_results.h"
#include "game/level/multi_click_alert.h"
#include "tests/level/cook_day_fixture.h"
#include "ui/cursors.h"
#include "ui/window_fader.h"
#include "ui/window_helpers.h"

namespace {

using level_test::CookDay;

class CountingProgress : public IProgress {
 public:
  int GetOrderPrice(const std::string&) const override { return 15; }
  void BankMoney(int amount) override { banked += amount; }
  int banked = 0;
};

// Any window with a popup id.
class IdWindow : public TPopupWindow {
 public:
  explicit IdWindow(const std::string& id) : id_(id) { SetName("popup"); }
  std::string GetPopupId() const override { return id_; }

 private:
  std::string id_;
};

// Runs the manager until the fader on top has finished and the screen took it.
void RunUntilTaken(CGame& game) {
  for (int i = 0; i < 200 && GetTopFader(); ++i) {
    GetWindowManager()->Update(0.02f);
    game.Update(0.02f);
  }
}

class DayResults : public CookDay {};

TEST_F(DayResults, TheDayEndsOnlyWhenNoCellHoldsAnOrderAndItsResultsCloseIntoTheHost) {
  CountingProgress progress;
  game_->SetProgress(&progress);
  OpenWindow(game_.get());
  game_->StartLevel(0, 0, 100, 1);
  COrderManager& orders = game_->GetOrderManager();
  orders.RefillOrders();
  game_->Update(0.02f);
  ASSERT_EQ(orders.CountBusyCells(), 1);
  game_->AddMoney(120);
  game_->CountCustomer();
  game_->Update(0.02f);
  EXPECT_FALSE(game_->IsCompleteShown());  // an order still waits in a cell
  if (auto* state = AsFloatHandle(orders.GetFirstOrder()->GetAnimator().GetHandle("state")))
    state->SetValue(static_cast<float>(TOrderState::kFinished));
  game_->Update(0.02f);  // the cell lets its finished order go
  ASSERT_EQ(orders.CountBusyCells(), 0);
  game_->Update(0.02f);
  ASSERT_TRUE(game_->IsCompleteShown());

  auto* fader = CastByTag<TWindowFader>(GetTopFader());
  ASSERT_NE(fader, nullptr);
  auto* popup = CastByTag<CLeastResults>(fader->FindWindow("popup"));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetPopupId(), "joe");
  EXPECT_EQ(popup->GetRect().left, 197);  // (794 - 400) / 2, over the table
  EXPECT_EQ(popup->GetRect().top, 264);
  game_->Update(0.02f);
  EXPECT_TRUE(host_.played.empty());

  for (int i = 0; i < 30; ++i) GetWindowManager()->Update(0.02f);  // shown
  ASSERT_EQ(popup->GetParent(), fader);
  popup->OnMouseDown(TPoint(300, 300));
  RunUntilTaken(*game_);
  EXPECT_EQ(host_.played, std::vector<bool>{true});
  EXPECT_EQ(host_.switches, 1);
  EXPECT_EQ(host_.tile.money, 120);
  EXPECT_EQ(progress.banked, 120);
  EXPECT_EQ(game_->GetMoney(), 0);
  DetachWindow(game_.get());
}

TEST_F(DayResults, AMessagePopupIsRecordedAndTheDayGoesOn) {
  OpenWindow(game_.get());
  game_->StartLevel(0, 0, 100, 5);
  auto* fader = new TWindowFader("effects/window_menu.xml", "effects/fade.xml");
  fader->AddWrapped(new IdWindow("tutor_msg_text_1"));
  fader->Show();
  for (int i = 0; i < 30; ++i) GetWindowManager()->Update(0.02f);
  fader->RequestHide();
  RunUntilTaken(*game_);
  EXPECT_TRUE(game_->IsEffective("tutor_msg_text_1"));
  EXPECT_TRUE(host_.played.empty());
  EXPECT_EQ(host_.switches, 0);
  DetachWindow(game_.get());
}

TEST_F(DayResults, TheFourthQuickMissBlocksTheMouseFor42Seconds) {
  MultiClickAlert& alert = game_->GetMultiClickAlert();
  for (int i = 0; i < 3; ++i) alert.OnClick(300, 300, 0, 0, 1024, 768);
  EXPECT_FALSE(IsMouseBlocked());
  alert.OnClick(300, 300, 0, 0, 1024, 768);
  EXPECT_TRUE(IsMouseBlocked());
  EXPECT_FLOAT_EQ(alert.GetBudget(), 1.0f);
  ASSERT_EQ(alert.GetPath().size(), 7u);
  for (size_t i = 1; i < alert.GetPath().size(); ++i) {
    const TVec2 step = alert.GetPath()[i] - alert.GetPath()[i - 1];
    EXPECT_NEAR(std::sqrt(step.x * step.x + step.y * step.y), 100.0f, 0.5f);
  }
  Run(4.1f);
  EXPECT_TRUE(IsMouseBlocked());
  Run(0.2f);
  EXPECT_FALSE(IsMouseBlocked());

  // Slow misses refill the budget faster than they spend it.
  for (int i = 0; i < 10; ++i) {
    alert.OnClick(300, 300, 0, 0, 1024, 768);
    Run(3.0f, 0.1f);
  }
  EXPECT_FALSE(alert.IsRunning());
}

TEST_F(DayResults, TheAlertIsDrawnWhileItsPathRunsAndNotAfter) {
  MultiClickAlert& alert = game_->GetMultiClickAlert();
  alert.Show(300, 300, 0, 0, 1024, 768);
  auto litPixels = [&] {
    const std::vector<uint32_t> pixels = DrawInto(1024, 768, [&] { alert.Draw(); });
    return std::count_if(pixels.begin(), pixels.end(), [](uint32_t argb) { return (argb >> 24) != 0; });
  };
  Run(2.0f);
  EXPECT_GT(litPixels(), 0);
  // The path ends at 4.2 s; sparks it threw just before still fade on, undrawn.
  Run(2.3f);
  ASSERT_TRUE(alert.GetAnimator().HasLiveParticles());
  EXPECT_EQ(litPixels(), 0);
}

TEST_F(DayResults, ARunningAlertLetsGoOfTheMouseWhenItsScreenGoesOrShowsResults) {
  game_->GetMultiClickAlert().Show(10, 10, 0, 0, 1024, 768);
  EXPECT_TRUE(IsMouseBlocked());
  game_->LevelComplete(false);
  EXPECT_FALSE(IsMouseBlocked());
  CloseWindow(GetTopFader());

  game_->GetMultiClickAlert().Show(10, 10, 0, 0, 1024, 768);
  EXPECT_TRUE(IsMouseBlocked());
  game_.reset();
  EXPECT_FALSE(IsMouseBlocked());
}

// Mends: a hop that could not stay in the area was redrawn for ever.
TEST_F(DayResults, HopsInAnAreaTooSmallForThemEndInsideIt) {
  TDayRandom random;
  MultiClickAlert alert(random);
  alert.Show(5, 5, 0, 0, 10, 10);  // no 100-pixel hop stays inside 10 x 10
  ASSERT_EQ(alert.GetPath().size(), 7u);
  for (const TVec2& point : alert.GetPath()) {
    EXPECT_TRUE(point.x >= 0 && point.x < 10 && point.y >= 0 && point.y < 10) << point.x << "," << point.y;
  }
  alert.Release();
  EXPECT_FALSE(IsMouseBlocked());
}

TEST_F(DayResults, TheRingFollowsACurveThroughTheHopsWithTheirTangentKeys) {
  MultiClickAlert& alert = game_->GetMultiClickAlert();
  alert.Show(300, 300, 0, 0, 1024, 768);
  auto* go = CastByTag<CAnimFunction2D>(alert.GetAnimator().GetRunningFunction("go"));
  ASSERT_NE(go, nullptr);
  const auto& keys = go->spline.Keys();
  ASSERT_EQ(keys.size(), 7u);
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_FLOAT_EQ(keys[i].t, 0.7f * float(i));
    EXPECT_FLOAT_EQ(keys[i].k, i == 0 ? 1.0f : 0.5f);
    EXPECT_EQ(keys[i].val, alert.GetPath()[i]);
  }
  Run(1.05f, 0.05f);
  ASSERT_GT(go->time, 0.7f);  // within the second hop
  ASSERT_LT(go->time, 1.4f);
  const TVec2 curve = go->spline.GetValue(go->time);
  const TVec2 straight = go->spline.GetLinearValue(go->time);
  const TVec2 ring = alert.GetAnimator().GetHandleVector("pos.h");  // drives the ring's emitter
  EXPECT_NEAR(ring.x, curve.x, 0.5f);
  EXPECT_NEAR(ring.y, curve.y, 0.5f);
  EXPECT_GT(std::abs(ring.x - straight.x) + std::abs(ring.y - straight.y), 0.5f);  // not a straight hop
  alert.Release();
}

// A tutorial that counts its frames and tells when it is deleted.
class CountingTutorial : public IDayTutorial {
 public:
  explicit CountingTutorial(bool* deleted) : deleted_(deleted) {}
  ~CountingTutorial() override { *deleted_ = true; }
  void Update() override { ++frames; }
  int frames = 0;

 private:
  bool* deleted_;
};

TEST_F(DayResults, TheDaysTutorialRunsWhileShownAndOutlivesItsPlaceInTheLevel) {
  bool deleted = false;
  auto* tutorial = new CountingTutorial(&deleted);
  game_->AddLevelTutorial("joe_day1", tutorial);
  game_->StartLevel(0, 0, 100, 5);
  ASSERT_EQ(game_->GetCurrentTutorial(), tutorial);
  game_->Update(0.02f);
  EXPECT_EQ(tutorial->frames, 0);  // not on screen yet
  OpenWindow(game_.get());
  game_->Update(0.02f);
  EXPECT_EQ(tutorial->frames, 1);

  game_->OnNextLevel("next_level");
  EXPECT_FALSE(game_->HasLevelTutorial("joe_day1"));
  EXPECT_FALSE(deleted);  // still the current tutorial
  game_->Update(0.02f);
  EXPECT_EQ(tutorial->frames, 2);
  DetachWindow(game_.get());
  game_.reset();
  EXPECT_TRUE(deleted);
}

}  // namespace
