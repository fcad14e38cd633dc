// Joe's build drawn on the real (offscreen) device: the tools panel slid in from the
// right with the shop's brush, on offer and then bought and hanging on the rack, and no
// star counter drawn at the top; checked by pixels and kept as
// "snapshots/tools_panel.png" and "snapshots/star_counter.png" in the build folder for a
// person to look at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/window_layer.h"
#include "engine/render/render_device.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "game/quest/build.h"
#include "game/quest/build_tools.h"
#include "game/quest/tools/tool_item.h"
#include "game/quest/tools/tool_place.h"
#include "game/quest/tools/tools_content.h"
#include "game/quest/tools/tools_panel.h"
#include "game/world/effects/item_hint.h"
#include "tests/support/game/dialog_fixture.h"
#include "tests/support/game/screen_input.h"
#include "tests/ui/screen_snapshot.h"

namespace {

// Joe's build opened on top for a returning player (no welcome), with money to spend.
class ToolsPanelSnapshot : public DialogTest {
 protected:
  CBuild* OpenJoe() {
    TSettings* settings = GetSettingsStore();
    if (!settings || !GetRenderDevice()) return nullptr;
    ownProgress_ = GetGameProgress() == nullptr;
    progress_ = ownProgress_ ? StartGameProgress(*settings) : GetGameProgress();
    progress_->mMoney = 1000.0f;
    settings->SetUserString("joe_visted", "1");
    auto* build = new CBuild;
    build->SetRect(TRect(0, 0, 1024, 768));
    build->LoadBuild("joe");
    OpenWindow(build);
    build->EnterLocation();
    return build;
  }
  // The room's tools unlocked: the shared panel that shows them.
  static CToolsPanel* UnlockTools(CBuild* build) {
    build->UnlockTools();
    return CastByTag<CToolsPanel>(GetSharedToolsPanel());
  }
  void CloseJoe(CBuild* build) {
    CloseWindow(build);
    RunFrames(1);
    ResetBuildTools();
    if (ownProgress_) EndGameProgress();
  }

  TGameProgress* progress_ = nullptr;
  bool ownProgress_ = false;
};

uint32_t At(const std::vector<uint32_t>& frame, int x, int y) { return frame[static_cast<size_t>(y) * 1024 + x]; }

bool Near(uint32_t argb, uint32_t expected, int tolerance = 24) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((argb >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > tolerance)
      return false;
  return true;
}

// How many pixels of the rectangle are near the colour.
int CountNear(const std::vector<uint32_t>& frame, const TRect& rect, uint32_t colour, int tolerance) {
  int count = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) count += Near(At(frame, x, y), colour, tolerance) ? 1 : 0;
  return count;
}

constexpr uint32_t kTeal = 0xFF29A19C, kCream = 0xFFFFF3D6, kMustard = 0xFFF3A712, kEmptyStar = 0xFFE7DED0;
// The mustard at half strength over the cream cell.
constexpr uint32_t kPaleMustard = 0xFFF9CD74;

}  // namespace

TEST_F(ToolsPanelSnapshot, TheOpenPanelShowsAToolOnOfferThenOnTheRack) {
  CBuild* build = OpenJoe();
  ASSERT_NE(build, nullptr);
  CToolsPanel* panel = UnlockTools(build);
  ASSERT_NE(panel, nullptr);
  CToolsContent& shop = panel->GetTools();
  ASSERT_EQ(shop.Items().size(), 1u);
  ASSERT_EQ(shop.Items()[0]->GetName(), "brush:brush");
  build->ShowTools();
  RunFrames(40);
  ASSERT_FALSE(panel->IsMoving());
  ASSERT_EQ(panel->GetAbsRect().left, CToolsPanel::kOpenLeft);
  ASSERT_EQ(panel->GetAbsRect().top, 52);

  // The brush on offer is drawn at half strength over the cream cell, so its mustard
  // head is paler than the colour itself, yet there.
  const TRect brushPicture(620 + 14, 52 + 16, 620 + 84, 52 + 66);
  GetRenderDevice()->Clear(0xFF000000u);
  WindowLayerDraw();
  const std::vector<uint32_t> offered = ui_test::ReadBackScreen("tools_panel_offer");
  EXPECT_EQ(CountNear(offered, brushPicture, kMustard, 12), 0);
  EXPECT_GT(CountNear(offered, brushPicture, kPaleMustard, 30), 20);

  shop.Items()[0]->BuyTool("buy");
  ASSERT_EQ(shop.Places().size(), 1u);
  // The purchase's sparkles over the cell (each lives at most 0.9 s) have died away.
  RunFrames(30);
  GetRenderDevice()->Clear(0xFF000000u);
  WindowLayerDraw();
  const std::vector<uint32_t> frame = ui_test::ReadBackScreen("tools_panel");
  // The board covers the panel from its corner (620, 52): its teal rim runs down the
  // left edge and along the bottom, 310 below the top.
  const TRect leftRim(620, 250, 626, 251), bottomRim(800, 52 + 304, 801, 52 + 310);
  EXPECT_GE(CountNear(frame, leftRim, kTeal, 30), 2);
  EXPECT_GE(CountNear(frame, bottomRim, kTeal, 30), 2);
  EXPECT_EQ(CountNear(frame, TRect(560, 250, 610, 251), kTeal, 30), 0);
  // The brush's cell (panel 10..197 x 8..74): the brush hangs on the rack, fully drawn.
  const TRect brushCell(620 + 14, 52 + 10, 620 + 101, 52 + 72);
  EXPECT_GT(CountNear(frame, brushCell, kMustard, 16), 300);
  // The next cell holds nothing: no other tool is on sale.
  const TRect nextCell(620 + 211, 52 + 16, 620 + 281, 52 + 66);
  EXPECT_EQ(CountNear(frame, nextCell, kCream, 12),
            (nextCell.right - nextCell.left) * (nextCell.bottom - nextCell.top));

  CloseJoe(build);
}

// The star counter is where flying stars land, and the build does not draw it: after a
// landed star neither its plate nor a star shows at the top of the room.
TEST_F(ToolsPanelSnapshot, TheBuildDrawsNoStarCounter) {
  CBuild* build = OpenJoe();
  ASSERT_NE(build, nullptr);
  progress_->mCScores["joe"] = TScoreRecord(0, 0, 6);
  build->OnStarArrived();
  ASSERT_FLOAT_EQ(progress_->GetCScoreFraction("joe"), 1.0f / 6.0f);
  TPoint landing;
  ASSERT_TRUE(build->GetStarSlotPos(0, &landing));
  EXPECT_EQ(landing.y, 20);
  RunFrames(2);

  GetRenderDevice()->Clear(0xFF000000u);
  WindowLayerDraw();
  const std::vector<uint32_t> frame = ui_test::ReadBackScreen("star_counter");
  EXPECT_EQ(CountNear(frame, TRect(415, 0, 415 + 6 * 31 + 6, 40), kMustard, 16), 0);
  EXPECT_EQ(CountNear(frame, TRect(415, 0, 415 + 6 * 31 + 6, 40), kEmptyStar, 6), 0);
  EXPECT_FALSE(Near(At(frame, 420, 4), kCream)) << std::hex << At(frame, 420, 4);  // no plate
  CloseJoe(build);
}

// The build panel's strip: the current task's label stands in the free end left of the
// task cards, inside the panel (its place is in the panel's own coordinates), and the
// cards keep to the strip.
TEST_F(ToolsPanelSnapshot, TheBuildPanelShowsTheCurrentTasksLabelBesideItsCards) {
  CBuild* build = OpenJoe();
  ASSERT_NE(build, nullptr);
  RunFrames(40);
  ASSERT_NE(build->GetBuildPanel(), nullptr);
  const TRect panel = build->GetBuildPanel()->GetAbsRect();
  ASSERT_EQ(panel.top, 646);

  GetRenderDevice()->Clear(0xFF000000u);
  WindowLayerDraw();
  const std::vector<uint32_t> frame = ui_test::ReadBackScreen("task_line");
  constexpr uint32_t kLabelBrown = 0xFF5B3A29;
  const TRect labelSlot(152, panel.top + 24, 248, panel.top + 110);
  EXPECT_GT(CountNear(frame, labelSlot, kLabelBrown, 40), 40);
  // No task card runs past the strip into the buttons' well: between the hint and the
  // switch buttons the well shows its own colour across its width.
  constexpr uint32_t kWell = 0xFFD9E9E6;
  const TRect wellGap(898, 710, 1012, 715);
  EXPECT_EQ(CountNear(frame, wellGap, kWell, 8), (wellGap.right - wellGap.left) * (wellGap.bottom - wellGap.top));
  CloseJoe(build);
}

// A pointer resting on a bought tool on the open rack, moved there through the program's
// input and left for longer than a card's name takes to show: the rack's places have no
// name bubble of their own (they light their card and nothing else), so no tool's name
// is drawn over the rack.
TEST_F(ToolsPanelSnapshot, ARestingPointerOverABoughtToolShowsNoNameBubble) {
  CBuild* build = OpenJoe();
  ASSERT_NE(build, nullptr);
  CToolsPanel* panel = UnlockTools(build);
  ASSERT_NE(panel, nullptr);
  CToolsContent& shop = panel->GetTools();
  for (const auto& item : shop.Items()) item->BuyTool("buy");
  ASSERT_EQ(shop.Places().size(), shop.Items().size());
  build->ShowTools();
  RunFrames(40);
  ASSERT_FALSE(panel->IsMoving());
  for (const auto& place : shop.Places()) {
    SCOPED_TRACE(place->GetName());
    const TPoint at(panel->GetAbsRect().left + place->GetPos().x, panel->GetAbsRect().top + place->GetPos().y);
    screen_input::Send(TInputEvent::MouseMove, at.x, at.y);
    RunFrames(60);
    EXPECT_EQ(build->GetHand(), nullptr);
    for (CBaseEffect* effect : build->Effects().Live())
      EXPECT_EQ(CastByTag<CItemHint>(effect), nullptr) << "a name bubble over the rack";
  }
  CloseJoe(build);
}
