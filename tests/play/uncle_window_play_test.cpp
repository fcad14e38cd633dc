// The dirty window of the demo room in the started engine: the brush taken with a click,
// then dragged over the window with the button held, one input record per engine frame.
// One band shows glass where it passed and dirt elsewhere (kept as
// "snapshots/quest_uncle_window_band.png"); scrubbed all over, the window becomes clear,
// its "OnClear" starts the shine ray, and the glass shows everywhere.

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/strings/flag_text.h"
#include "game/world/clean_entity.h"
#include "tests/play/uncle_quest_fixture.h"
#include "tests/ui/screen_snapshot.h"

using UncleWindow = uncle_test::UncleInTheEngine;

namespace {

// The window's glass lies at (308, 126)–(556, 370); these points are well inside it.
const TPoint kOnTheBand(428, 204);
const std::vector<TPoint> kElsewhere = {{428, 334}, {348, 284}, {518, 354}};
// Where the brush, held in the hand, hides nothing of the window.
const TPoint kAside(700, 300);

}  // namespace

TEST_F(UncleWindow, ABrushDragCleansTheBandItPassedAndScrubbingItAllClearsTheWindow) {
  auto* window = CastByTag<CCleanEntity>(quest_->FindEntity("window_dirt"));
  ASSERT_NE(window, nullptr);
  Send(TInputEvent::MouseMove, kAside.x, kAside.y);
  const uint32_t dirtOnTheBand = PixelAt(kOnTheBand.x, kOnTheBand.y);
  std::vector<uint32_t> dirtElsewhere;
  for (const TPoint& at : kElsewhere) dirtElsewhere.push_back(PixelAt(at.x, at.y));

  Click(52, 620);  // the brush
  ASSERT_NE(quest_->GetHand(), nullptr);
  ASSERT_EQ(quest_->GetHand()->GetId(), "brush");

  // One band along y = 204, to and fro with the button held.
  Send(TInputEvent::MouseMove, 328, 204);
  Send(TInputEvent::LeftDown, 328, 204);
  for (int pass = 0; pass < 3; ++pass) {
    for (int x = 328; x <= 538; x += 30) Send(TInputEvent::MouseMove, x, 204);
    for (int x = 538; x >= 328; x -= 30) Send(TInputEvent::MouseMove, x, 204);
  }
  Send(TInputEvent::LeftUp, 328, 204);
  Send(TInputEvent::MouseMove, kAside.x, kAside.y);
  EXPECT_GT(window->GetTotalProgress(), 0.0f);
  EXPECT_NE(window->GetValue("clear"), "true");
  EXPECT_NE(quest_->FindEntity("shine_ray")->GetValue("go"), "true");
  ui_test::ReadBackScreen("quest_uncle_window_band");
  const uint32_t band = PixelAt(kOnTheBand.x, kOnTheBand.y);
  EXPECT_FALSE(Near(band, dirtOnTheBand)) << std::hex << band;
  for (size_t i = 0; i < kElsewhere.size(); ++i) {
    const uint32_t now = PixelAt(kElsewhere[i].x, kElsewhere[i].y);
    EXPECT_TRUE(Near(now, dirtElsewhere[i])) << kElsewhere[i].x << "," << kElsewhere[i].y << " " << std::hex << now;
  }

  // Rows over the whole window, scrubbed until it is clear.
  Send(TInputEvent::MouseMove, 324, 134);
  Send(TInputEvent::LeftDown, 324, 134);
  auto clear = [&] { return FlagFromText(window->GetValue("clear"), false); };
  for (const auto giveUp = GiveUpTime(); !clear() && std::chrono::steady_clock::now() < giveUp;) {
    for (int y = 134; y <= 364 && !clear(); y += 16) {
      for (int x = 324; x <= 548; x += 32) Send(TInputEvent::MouseMove, x, y);
      for (int x = 548; x >= 324; x -= 32) Send(TInputEvent::MouseMove, x, y);
    }
  }
  Send(TInputEvent::LeftUp, 324, 134);
  ASSERT_TRUE(clear());
  EXPECT_EQ(window->GetValue("done"), "true");
  EXPECT_EQ(quest_->FindEntity("shine_ray")->GetValue("go"), "true");  // its "OnClear" ran

  // Glass everywhere (what dirt the brush left fades once the window is clear).
  Send(TInputEvent::MouseMove, kAside.x, kAside.y);
  auto allGlass = [&] {
    for (size_t i = 0; i < kElsewhere.size(); ++i)
      if (Near(PixelAt(kElsewhere[i].x, kElsewhere[i].y), dirtElsewhere[i])) return false;
    return !Near(PixelAt(kOnTheBand.x, kOnTheBand.y), dirtOnTheBand);
  };
  RunFramesUntil(allGlass);
  EXPECT_TRUE(allGlass());
}
