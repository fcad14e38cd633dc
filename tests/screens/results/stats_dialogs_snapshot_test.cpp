// The day's results card, the financial report and the build's statistics panel drawn
// on the real (offscreen) device, checked by pixels and left as PNG snapshots in the
// build folder for a person to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/window_layer.h"
#include "engine/render/render_device.h"
#include "game/screens/results/mini_stats.h"
#include "game/screens/results/report_window.h"
#include "game/screens/results/statistic.h"
#include "tests/screens/results/stats_dialog_fixture.h"
#include "tests/ui/screen_snapshot.h"

namespace {

std::vector<uint32_t> Snapshot(const std::string& name) {
  GetRenderDevice()->Clear(0xFF000000u);
  WindowLayerDraw();
  return ui_test::ReadBackScreen("dialog_" + name);
}

// The pixel at (x, y) is the colour 0xRRGGBB, within a little.
::testing::AssertionResult IsColour(const std::vector<uint32_t>& frame, int x, int y, uint32_t rgb) {
  const uint32_t pixel = frame[static_cast<size_t>(y) * 1024 + x];
  for (int shift : {16, 8, 0}) {
    if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF)) > 8)
      return ::testing::AssertionFailure() << std::hex << "(" << std::dec << x << ", " << y << ") is " << std::hex
                                           << (pixel & 0xFFFFFF) << ", not " << rgb;
  }
  return ::testing::AssertionSuccess();
}

constexpr uint32_t kCream = 0xFFF3D6;
constexpr uint32_t kTomato = 0xE4572E;
constexpr uint32_t kTeal = 0x29A19C;
constexpr uint32_t kMustard = 0xF3A712;
constexpr uint32_t kSky = 0xBFE3F0;

}  // namespace

TEST_F(StatsDialogTest, TheResultsTheReportAndTheStatisticsPanelReadBack) {
  ASSERT_NE(GetRenderDevice(), nullptr);
  Own("joe", 3, 2, 1, 1, 180);
  {
    SCOPED_TRACE("results");
    // As the cooking day opens it: centred over the table, left of the cook panel.
    TDayResults results;
    results.money = 180;
    results.goal = 120;
    results.passed = true;
    auto* fader = new TWindowFader("effects/window_level_complete.xml", "effects/fade.xml");
    CStatistic* card = MakeDayResultsCard(fader, "joe", results);
    card->SetPos(117, 184);
    fader->Show();
    RunFrames(40);
    ASSERT_NE(card->GetParent(), nullptr);
    const std::vector<uint32_t> frame = Snapshot("results");
    EXPECT_TRUE(IsColour(frame, 117 + 15, 184 + 60, kTomato)) << "the header";
    EXPECT_TRUE(IsColour(frame, 117 + 20, 184 + 150, kCream)) << "the board";
    EXPECT_TRUE(IsColour(frame, 117 + 318, 184 + 196, kMustard)) << "the first star";
    EXPECT_TRUE(IsColour(frame, 117 + 318 + 38 * 5, 184 + 196, 0xEBDCC1)) << "the sixth place, empty";
    CloseWindow(fader);
    RunFrames(1);
  }
  {
    SCOPED_TRACE("report");
    auto* fader = new TWindowFader("effects/window.xml", "effects/fade.xml");
    auto* report = new CReportWindow("joe");
    report->Show(fader, "popup");
    fader->Show();
    Settle();
    const TRect rect = report->GetAbsRect();
    EXPECT_EQ(rect.left, 512 - 303);
    EXPECT_EQ(rect.top, 384 - 325 - 50);
    const std::vector<uint32_t> frame = Snapshot("report");
    EXPECT_TRUE(IsColour(frame, rect.left + 15, rect.top + 30, kTeal)) << "the header";
    EXPECT_TRUE(IsColour(frame, rect.left + 12, rect.top + 300, kCream)) << "the sheet";
    EXPECT_TRUE(IsColour(frame, rect.left + 303 - 228 - 36, rect.top + 92 - 21, kSky)) << "joe's picture";
    // The line that says a click closes the report stands clear of the sheet's bottom
    // edge: the rows just above the edge are bare sheet across the line's width.
    int edge = rect.top + 660;
    while (edge > rect.top + 500 && !IsColour(frame, rect.left + 60, edge, kCream)) --edge;
    ++edge;  // the first row of the edge below the sheet's cream
    for (int y = edge - 6; y < edge; ++y)
      for (int x = rect.left + 303 - 110; x < rect.left + 303 + 110; x += 2)
        ASSERT_TRUE(IsColour(frame, x, y, kCream)) << "the continue line at the sheet's edge (" << edge << ")";
    CloseWindow(fader);
    RunFrames(1);
  }
  {
    SCOPED_TRACE("statistics panel");
    auto* panel = new CMiniStats;
    panel->SetCaptions("stats");
    panel->SetValues("joe", 90, 180, 15);
    TopLevelWindows().back()->AddChild(panel);
    panel->Show();
    RunFrames(20);
    const TRect rect = panel->GetAbsRect();
    const std::vector<uint32_t> frame = Snapshot("mini_stats");
    EXPECT_TRUE(IsColour(frame, rect.left + 15, rect.top + 22, kMustard)) << "the header";
    EXPECT_TRUE(IsColour(frame, rect.left + 12, rect.top + 150, kCream)) << "the card";
    EXPECT_TRUE(IsColour(frame, rect.left + 55, rect.top + 84, kMustard)) << "the first star";
  }
}
