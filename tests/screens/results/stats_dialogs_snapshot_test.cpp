// The day's results card, the financial report and the build's statistics panel drawn
// on the real (offscreen) device, checked by pixels and left as PNG snapshots in the
// build folder for a person to look at; every picture and word of the results card
// (through each way its big hat shows) and of the report stays inside the frame drawn
// round it, and the report's sheet is no taller than what it holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/app/window_layer.h"
#include "engine/render/render_device.h"
#include "game/screens/dialogs/modal_text_message.h"
#include "game/screens/results/mini_stats.h"
#include "game/screens/results/report_window.h"
#include "game/screens/results/statistic.h"
#include "tests/play/text_fit.h"
#include "tests/screens/results/stats_dialog_fixture.h"
#include "tests/ui/screen_snapshot.h"
#include "ui/window_fader.h"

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

using text_fit::DrawnBounds;
using text_fit::TBox;

// The results card's board and the report's sheet: a 3-pixel outline round the panel, and
// the panel's shadow 13 pixels past its right and bottom edges.
constexpr float kOutline = 3.0f, kShadow = 13.0f;
// The least room between a picture or a word and the inside of the outline, as an order
// card's words keep: nearer, the hat or the words read as sitting on the edge.
constexpr float kFrameMargin = 8.0f;

TBox InsideFrame(CAnimator& animator) {
  const TBox back = DrawnBounds(animator.GetModel("back"));
  return {back.left + kOutline, back.top + kOutline, back.right - kShadow - kOutline, back.bottom - kShadow - kOutline};
}

struct TShown {
  std::string name;
  TBox box;
};

// Every picture `animator` shows now (its frame picture left out) and every line of its words.
std::vector<TShown> ShownBy(CAnimator& animator) {
  std::vector<TShown> shown;
  for (CHandle* model : animator.Models()) {
    if (model->GetName() == "back") continue;
    if (const auto* picture = CastByTag<CSpriteAnimModel>(model)) {
      const TSprite* sprite = picture->GetSprite();
      if (sprite && sprite->GetTexture().IsSet() && sprite->GetAlpha() > 0.0f)
        if (const TBox box = DrawnBounds(model); !box.Empty()) shown.push_back({model->GetName(), box});
    } else if (const auto* text = CastByTag<CText>(model); text && !text->GetText().empty()) {
      for (const TBox& line : text_fit::DrawnLines(*text, text->GetText()))
        shown.push_back({"\"" + text->GetText() + "\"", line});
    }
  }
  return shown;
}

// Fails the running test for everything in `shown` nearer the frame's inside than the margin.
void ExpectInside(const std::string& site, const std::vector<TShown>& shown, const TBox& frame) {
  const TBox room = frame.Inset(kFrameMargin, kFrameMargin);
  for (const TShown& one : shown)
    EXPECT_TRUE(room.Contains(one.box)) << site << ": " << one.name << " drawn at " << one.box.Describe()
                                        << " comes within " << kFrameMargin << " pixels of the frame "
                                        << frame.Describe();
}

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
    EXPECT_EQ(rect.top, 384 - 155 - 50);  // the sheet is 310 high
    const std::vector<uint32_t> frame = Snapshot("report");
    EXPECT_TRUE(IsColour(frame, rect.left + 15, rect.top + 30, kTeal)) << "the header";
    EXPECT_TRUE(IsColour(frame, rect.left + 12, rect.top + 250, kCream)) << "the sheet";
    EXPECT_TRUE(IsColour(frame, rect.left + 303 - 234 - 36, rect.top + 92 - 21, kSky)) << "joe's picture";
    // The line that says a click closes the report stands clear of the sheet's bottom
    // edge: the rows just above the edge are bare sheet across the line's width.
    int edge = rect.top + 320;
    while (edge > rect.top + 200 && !IsColour(frame, rect.left + 60, edge, kCream)) --edge;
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

// The results card through every way its big hat shows (grey after a missed goal, the
// first to the fifth hat won, a golden day won again), each frame of its animation, and
// the report with every restaurant of the demo owned.
TEST_F(StatsDialogTest, EveryPictureAndWordOfTheResultsAndTheReportStaysInsideTheirFrames) {
  struct TCase {
    const char* name;
    bool passed, golden;
    int hats;
  };
  for (const TCase& day :
       {TCase{"missed", false, false, 2}, TCase{"first hat", true, false, 0}, TCase{"third hat", true, false, 2},
        TCase{"fifth hat", true, false, 4}, TCase{"golden again", true, true, 3}}) {
    Own("joe", 3, 3, day.hats, day.hats, 0);
    TDayResults results;
    results.money = 99999;
    results.goal = 99999;
    results.passed = day.passed;
    results.golden = day.golden;
    auto* fader = new TWindowFader("effects/window_level_complete.xml", "effects/fade.xml");
    CStatistic* card = MakeDayResultsCard(fader, "joe", results);
    fader->Show();
    for (int frame = 0; frame < 40; ++frame) {
      RunFrames(1);
      CAnimator& drawn = card->GetAnimator();
      ExpectInside(std::string(day.name) + " at frame " + std::to_string(frame), ShownBy(drawn), InsideFrame(drawn));
    }
    CloseWindow(fader);
    RunFrames(1);
  }

  Own("joe", 6, 5, 5, 4, 99999);
  Own("western", 6, 5, 5, 4, 99999);
  auto* fader = new TWindowFader("effects/window.xml", "effects/fade.xml");
  auto* report = new CReportWindow("joe");
  report->Show(fader, "popup");
  fader->Show();
  RunFrames(60);
  ASSERT_EQ(report->Cells().size(), 2u);
  CAnimator& sheet = report->GetAnimator();
  std::vector<TShown> shown = ShownBy(sheet);
  for (const auto& cell : report->Cells())
    for (const TShown& one : ShownBy(cell->GetAnimator())) shown.push_back(one);
  const TBox frame = InsideFrame(sheet);
  ExpectInside("the report", shown, frame);
  // No band of bare sheet across the report taller than a row's gap: the sheet ends below
  // the last line it holds.
  std::sort(shown.begin(), shown.end(), [](const TShown& a, const TShown& b) { return a.box.top < b.box.top; });
  constexpr float kLargestGap = 40.0f;
  float reached = frame.top;
  std::string above = "the frame's top";
  for (const TShown& one : shown) {
    EXPECT_LE(one.box.top - reached, kLargestGap) << "bare sheet from " << above << " down to " << one.name;
    if (one.box.bottom > reached) reached = one.box.bottom, above = one.name;
  }
  EXPECT_LE(frame.bottom - reached, kLargestGap) << "bare sheet from " << above << " down to the frame's bottom";
  CloseWindow(fader);
  RunFrames(1);
}

// The dialogs shown in a fader over a screen (the financial report, the news, the map's and
// the screens' messages), from
// the frame they become live: they stand still as they flew in, the screen over their
// rectangle unchanged half a second later (the report counts from its second second on).
// The report's sheet flew in shrunk and grew under its rows once live: it swung as it
// settled.
TEST_F(StatsDialogTest, MessageDialogsStandStillOnceTheyHaveFlownIn) {
  Own("joe", 3, 3, 1, 1, 120);  // nothing gained: no mark blinks
  struct TCase {
    const char* name;
    std::function<TWindow*(TWindowFader*)> open;
  };
  const TCase cases[] = {
      {.name = "the financial report",
       .open = [](TWindowFader* fader) -> TWindow* {
         auto* report = new CReportWindow("joe");
         report->Show(fader, "popup");
         return report;
       }},
      {.name = "the news",
       .open = [](TWindowFader* fader) -> TWindow* {
         auto* news = new CNews;
         news->Show(fader, "popup");
         news->SetText("A new diner", "head");
         news->SetText("The street has a new place to eat.", "text");
         return news;
       }},
      {.name = "a message",
       .open = [](TWindowFader* fader) -> TWindow* {
         auto* message = new CModalTextMessage("effects/modal_text_map.xml");
         message->Show(fader, "popup");
         message->SetText("The saloon is for sale.", "text");
         message->SetText("press", "press");
         return message;
       }},
      {.name = "a screen's message",
       .open = [](TWindowFader* fader) -> TWindow* {
         auto* message = new CModalTextMessage("effects/message.xml");
         message->Show(fader, "popup");
         message->SetText("The kitchen is closed for today.", "text");
         return message;
       }},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.name);
    auto* fader = new TWindowFader("effects/window.xml", "effects/fade.xml");
    TWindow* dialog = test.open(fader);
    fader->Show();
    for (int i = 0; i < 100 && !fader->HasChildren(); ++i) RunFrames(1, 0.02f);
    ASSERT_TRUE(fader->HasChildren()) << "the dialog never became live";
    const TRect rect = dialog->GetAbsRect();
    const std::vector<uint32_t> live = Snapshot("live");
    RunFrames(25, 0.02f);
    const std::vector<uint32_t> later = Snapshot("live_later");
    int moved = 0, first = -1;
    for (int y = std::max(rect.top, 0); y < std::min<int>(rect.bottom, 768); ++y)
      for (int x = std::max(rect.left, 0); x < std::min<int>(rect.right, 1024); ++x) {
        const size_t at = static_cast<size_t>(y) * 1024 + x;
        if (live[at] == later[at]) continue;
        if (first < 0) first = static_cast<int>(at);
        ++moved;
      }
    EXPECT_EQ(moved, 0) << moved << " pixels of the dialog changed, the first at " << first % 1024 << ","
                        << first / 1024;
    CloseWindow(fader);
    RunFrames(1);
  }
}
