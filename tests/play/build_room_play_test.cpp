// Joe's build room in the started engine, played by a scripted input file through the
// frame loop: the pointer comes over the sofa on offer, a click opens the purchase
// popup, "yes" buys it. The money drops by its price, its "Build" hook runs and the
// screen shows the sofa where the room was empty. A click with a tool in hand on anything
// of the room is the tool's, not a purchase.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "engine/app/engine_frame.h"
#include "engine/assets/image_file.h"
#include "engine/settings/game_progress.h"
#include "game/quest/build.h"
#include "game/quest/build_tools.h"
#include "game/quest/tools/tool_item.h"
#include "game/quest/tools/tool_place.h"
#include "game/quest/tools/tools_content.h"
#include "game/quest/tools/tools_panel.h"
#include "game/screens/dialogs/modal_text_message.h"
#include "game/world/build_view.h"
#include "game/world/buy_entity.h"
#include "game/world/clean_entity.h"
#include "game/world/effects/confirm.h"
#include "game/world/entity.h"
#include "game/world/hint_entity.h"
#include "game/world/movers/star_mover2.h"
#include "game/world/trash.h"
#include "platform/render/gpu_device.h"
#include "platform/window/input_script.h"
#include "platform/window/main_window.h"
#include "tests/play/build_room_reads.h"
#include "tests/play/build_room_start.h"
#include "tests/play/day_player_bot.h"
#include "tests/support/game/live_dialogs.h"

namespace {

constexpr uint32_t kTeal = 0xFF3CC0BA;        // the sofa's seat
constexpr uint32_t kPopupCream = 0xFFFFF3D6;  // the purchase popup's panel

bool Near(uint32_t argb, uint32_t expected) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((argb >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > 24)
      return false;
  return true;
}

uint32_t PixelAt(int x, int y) {
  uint32_t pixel = 0;
  GpuReadPixels(x, y, 1, 1, &pixel);
  return pixel | 0xFF000000u;
}

class BuildRoomInTheEngine : public BuildRoomStart {
 protected:
  void SetUp() override { OpenBuildRoom("joe", 1000.0f); }
  // Frames of the program's own loop until that many frames have run.
  void RunFrames(int frames) {
    TFramePacer pacer = MainWindowFramePacer();
    for (int done = 0; done < frames;) {
      if (StepMessageLoop(pacer) == TLoopStep::Frame) ++done;
    }
  }
};

}  // namespace

TEST_F(BuildRoomInTheEngine, AScriptedPlayerBuysTheSofa) {
  auto* room = CastByTag<CBuildView>(build_->GetCurrentView());
  ASSERT_NE(room, nullptr);
  CBaseEntity* sofa = build_->FindEntity("sofa");
  ASSERT_NE(sofa, nullptr);
  EXPECT_FALSE(Near(PixelAt(470, 500), kTeal)) << std::hex << PixelAt(470, 500);  // only its glow on offer

  SetQuitAfterFrames(0);  // counts the frames of the script from here
  std::ifstream file(testing_support::SourceDir() / "tests/e2e/build_room_input.txt");
  std::stringstream text;
  text << file.rdbuf();
  SetInputScript(text.str());
  RunFrames(40);
  auto* popup = CastByTag<TConfirm>(build_->GetModalEffect());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetAbsRect(), TRect(310, 224, 610, 390));
  // Opened by now, and drawn at its window's place over the room.
  EXPECT_TRUE(Near(PixelAt(375, 255), kPopupCream)) << std::hex << PixelAt(375, 255);
  RunFrames(100);

  EXPECT_FLOAT_EQ(GetGameProgress()->mMoney, 700.0f);
  EXPECT_EQ(sofa->GetValue("placed"), "true");
  EXPECT_EQ(sofa->GetValue("built"), "true");
  // It rose into its place, and its shadow with it.
  EXPECT_EQ(sofa->GetValue("animator"), "effects/rise_short.xml!show");
  EXPECT_EQ(sofa->GetValue("rise_short_effect"), "true");
  auto* shadow = CastByTag<CDrawableEntity>(build_->FindEntity("sofa_shad"));
  ASSERT_NE(shadow, nullptr);
  EXPECT_TRUE(shadow->IsDrawn());
  EXPECT_EQ(build_->CheckedTasks(), std::vector<std::string>{"make_cosy"});
  EXPECT_EQ(build_->GetModalEffect(), nullptr);
  EXPECT_TRUE(Near(PixelAt(470, 500), kTeal)) << std::hex << PixelAt(470, 500);

  std::vector<uint32_t> frame(1024 * 768);
  GpuReadPixels(0, 0, 1024, 768, frame.data());
  TImage image;
  image.width = 1024;
  image.height = 768;
  image.rgba.reserve(frame.size() * 4);
  for (uint32_t argb : frame) {
    for (int shift : {16, 8, 0}) image.rgba.push_back(static_cast<uint8_t>(argb >> shift));
    image.rgba.push_back(0xFF);
  }
  const auto folder = testing_support::BuildDir() / "snapshots";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(WritePngFile((folder / "build_joe_room.png").string(), image));
}

// A click with a tool in hand belongs to the tool, not to the offer under it: the brush,
// with the stain scrubbed, says what it is for, and the sofa on offer under the click
// opens no purchase popup behind that message.
TEST_F(BuildRoomInTheEngine, TheBrushInHandPutDownOnTheSofaOnOfferOpensNoPurchasePopup) {
  day_bot::FixedStepScope step(16);
  build_->UnlockTools();
  GetSettingsStore()->SetUserString("joe_visted", "1");  // no welcome over the room
  build_->EnterLocation();                               // the shop joins the room
  build_->FindEntity("stain")->SetValue("done", "true");
  auto* tools = CastByTag<CToolsPanel>(GetSharedToolsPanel());
  ASSERT_NE(tools, nullptr);
  CToolItem* item = tools->GetTools().FindItem("brush:brush");
  ASSERT_NE(item, nullptr);
  item->BuyTool("buy");
  ASSERT_EQ(tools->GetTools().Places().size(), 1u);
  day_bot::Click(TPoint(950, 20));  // the shop's button
  ASSERT_TRUE(day_bot::FramesUntil([tools] { return tools->IsShown() && !tools->IsMoving(); }, 120));
  const TRect& box = item->GetBox();  // the tool hangs where the shop showed it
  day_bot::Click(TPoint(tools->GetAbsRect().left + (box.left + box.right) / 2,
                        tools->GetAbsRect().top + (box.top + box.bottom) / 2));
  day_bot::Frames(10);
  ASSERT_NE(build_->GetHand(), nullptr);
  CEntity* brush = build_->GetHand();
  ASSERT_EQ(brush->GetId(), "brush");

  auto* sofa = CastByTag<CBuyEntity>(build_->FindEntity("sofa"));
  ASSERT_NE(sofa, nullptr);
  ASSERT_EQ(sofa->GetValue("glow_effect"), "true");
  day_bot::Click(sofa->GetEntityPartPos());
  day_bot::Frames(30);
  EXPECT_EQ(CastByTag<TConfirm>(build_->GetModalEffect()), nullptr) << "the sofa's purchase popup opened";
  EXPECT_EQ(sofa->GetConfirm(), nullptr);
  EXPECT_EQ(build_->Events().GetPending().type, "ModalText") << "the brush said nothing of what it is for";
  ResetBuildTools();
}

namespace {

// A build room opened as a returning player finds it (no welcome), its shop unlocked and
// joined to the room, with money for everything.
class ToolsInTheRoom : public BuildRoomStart, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    OpenBuildRoom(GetParam(), 5000.0f);
    build_->UnlockTools();
    GetSettingsStore()->SetUserString(std::string(GetParam()) + "_visted", "1");
    build_->EnterLocation();
  }
  void TearDown() override {
    ResetBuildTools();
    BuildRoomStart::TearDown();
  }
  static CToolsPanel* Tools() { return CastByTag<CToolsPanel>(GetSharedToolsPanel()); }

  // The tool sold by `item` in the hand, bought first when it is not on the rack, taken
  // from its place as a player takes it.
  CEntity* TakeTool(CToolItem& item) {
    CToolsPanel* tools = Tools();
    auto onRack = [&] {
      for (const auto& place : tools->GetTools().Places())
        if (place->GetName() == item.GetName()) return place.get();
      return static_cast<CToolPlace*>(nullptr);
    };
    if (!onRack()) item.BuyTool("buy");
    // A tool sent home flies back to its place before the place holds it again.
    day_bot::FramesUntil([&] { return !tools->IsMoving() && tools->GetTools().FindEntity(item.GetName()); }, 240);
    if (!tools->IsShown()) day_bot::Click(TPoint(950, 20));  // the shop's button
    if (!day_bot::FramesUntil([tools] { return tools->IsShown() && !tools->IsMoving(); }, 120)) {
      ADD_FAILURE() << "the shop did not open";
      return nullptr;
    }
    if (!onRack()) {
      ADD_FAILURE() << "not on the rack";
      return nullptr;
    }
    // The tool hangs where the shop showed it: a press on its picture takes it.
    const TRect& box = item.GetBox();
    day_bot::Click(TPoint(tools->GetAbsRect().left + (box.left + box.right) / 2,
                          tools->GetAbsRect().top + (box.top + box.bottom) / 2));
    day_bot::Frames(10);
    return build_->GetHand();
  }

  // Whether a cleaning spot of the room is still there to be cleaned with the tool.
  bool SpotWaitsFor(const std::string& tool) {
    for (CBaseEntity* entity : build_->GetCurrentView()->Entities())
      if (auto* spot = CastByTag<CCleanEntity>(entity))
        if (spot->IsDrawn() && spot->GetValue("done") != "true" && spot->CallScriptFunction("Check", tool, true))
          return true;
    return false;
  }

  // A point on each drawn thing of the room that its own picture takes, and points that
  // nothing takes: the bare floor, the wall with the window, the glow of each offer. The hint badge answers every press with the hint,
  // whatever the hand holds.
  std::vector<std::pair<std::string, TPoint>> Targets() {
    std::vector<std::pair<std::string, TPoint>> targets;
    const auto& entities = build_->GetCurrentView()->Entities();
    for (CBaseEntity* base : entities) {
      auto* entity = CastByTag<CEntity>(base);
      if (!entity || !entity->IsDrawn() || CastByTag<CHintEntity>(entity)) continue;
      const TPoint at = entity->GetEntityPartPos();
      if (entity->HitTest(at)) targets.emplace_back(entity->GetId(), at);
    }
    auto bare = [&](const TPoint& at) {
      return std::none_of(entities.begin(), entities.end(), [&](CBaseEntity* e) { return e->HitTest(at); });
    };
    // The first point of the box that nothing of the room takes, scanned row by row from
    // the bottom.
    auto addBare = [&](const std::string& name, const TRect& box) {
      for (int y = box.bottom - 1; y >= box.top; y -= 20)
        for (int x = box.left; x < box.right; x += 20)
          if (bare(TPoint(x, y))) {
            targets.emplace_back(name, TPoint(x, y));
            return;
          }
    };
    addBare("the bare floor", TRect(60, 301, 600, 621));
    addBare("the bare wall", TRect(300, 100, 900, 300));  // the window's wall
    // The glow an offer casts on the floor round it while it is for sale, where the room
    // shows above the build panel (a glow's faded foot may pass under it).
    const int panelTop = build_->GetBuildPanel()->GetAbsRect().top;
    for (CBaseEntity* base : entities)
      if (auto* offer = CastByTag<CBuyEntity>(base); offer && offer->IsDrawn())
        if (TRect glow = build_room::LayerBox(build_, offer->GetId() + "_shine"); glow.right > glow.left) {
          glow.bottom = std::min(glow.bottom, panelTop);
          addBare("the glow of the " + offer->GetId(), glow);
        }
    return targets;
  }

  // Whether a cleaning spot still waiting for the tool shines to show where it goes.
  bool WaitingSpotShines(const std::string& tool) {
    for (CBaseEntity* entity : build_->GetCurrentView()->Entities())
      if (auto* spot = CastByTag<CCleanEntity>(entity))
        if (spot->IsDrawn() && spot->GetValue("done") != "true" && spot->CallScriptFunction("Check", tool, true) &&
            spot->GetAnimator() && spot->GetAnimator()->GetCurrentAnimationName() == "show")
          return true;
    return false;
  }

  // What the tool in the hand did with a press at the point: "its word", "the spot it is
  // for shines" (kept in the hand), "kept in the hand", "a purchase popup" or "nothing".
  // The room is then put back as it was.
  std::string PutDown(CEntity* tool, const TPoint& at) {
    const std::string id = tool->GetId();
    build_->GetCurrentView()->ClearCleanHints();
    day_bot::Frames(30);
    day_bot::Click(at);
    day_bot::Frames(30);
    std::string outcome = "nothing";
    auto* message = live_dialogs::LiveDialog<CModalTextMessage>();
    auto* text = message ? CastByTag<CText>(message->GetAnimator().GetModel("text")) : nullptr;
    const bool kept = build_->GetHand() && build_->GetHand()->GetId() == id;
    if (CastByTag<TConfirm>(build_->GetModalEffect())) {
      outcome = "a purchase popup";
      build_->CloseModalEffect();
    } else if (text && text->GetText() == Localize("tool_" + id + "_use")) {
      outcome = "its word";
    } else if (kept && WaitingSpotShines(id)) {
      outcome = "the spot it is for shines";
    } else if (kept) {
      outcome = "kept in the hand";
    }
    for (int tries = 0; tries < 5 && live_dialogs::LiveDialog<CModalTextMessage>(); ++tries) {
      day_bot::Click(TPoint(100, 700));
      day_bot::Frames(30);
    }
    if (build_->GetHand()) build_->PushFromHand("true", "");
    day_bot::Frames(30);
    return outcome;
  }

  // The rubbish binned by a player's clicks: the room goes on to its next task.
  void BinTheRubbish() {
    std::vector<std::string> pieces;
    for (CBaseEntity* entity : build_->GetCurrentView()->Entities())
      if (CastByTag<CTrash>(entity)) pieces.push_back(entity->GetId());
    for (const std::string& id : pieces) {
      auto* piece = CastByTag<CEntity>(build_->FindEntity(id));
      if (!piece) continue;
      day_bot::Click(piece->GetEntityPartPos());
      day_bot::FramesUntil([&] { return !build_->FindEntity(id); }, 120);
    }
    Settle();
  }
  // The stars of a finished group landed and what they brought answered: a message asked
  // for meanwhile waits for the last star, and would open over a later press. The stars
  // set off once the task is struck out on the strip.
  void Settle() {
    day_bot::Frames(240);
    day_bot::FramesUntil([] { return CStarMover2::StarFlightCount() == 0; }, 600);
    day_bot::Frames(30);
    for (int tries = 0; tries < 5 && live_dialogs::LiveDialog<CModalTextMessage>(); ++tries) {
      day_bot::Click(TPoint(100, 700));
      day_bot::Frames(30);
    }
  }

  // Whether a press at the target can begin no stroke over a waiting spot: a thing of the
  // room, not the spot itself, nor the floor round it (bare floor, wall, an offer's glow),
  // nor rubbish lying on that floor.
  bool IsAThing(const std::string& name) {
    CBaseEntity* entity = build_->FindEntity(name);
    return entity && !CastByTag<CCleanEntity>(entity) && !CastByTag<CTrash>(entity);
  }

  // Each tool on sale put down on each target: it says what it is for, or, while a spot
  // of the room waits for it, stays in the hand at a press that may begin a stroke beside
  // the spot (a message would stop it) and the spot shines to show where it goes.
  void ExpectEveryToolAnswersEveryTarget(const char* stage) {
    const auto targets = Targets();
    ASSERT_GT(targets.size(), 1u) << stage;
    int checked = 0;
    for (const auto& item : Tools()->GetTools().Items()) {
      for (const auto& [name, at] : targets) {
        CEntity* tool = TakeTool(*item);
        if (!tool) {
          ADD_FAILURE() << stage << ": the " << item->GetName() << " never came into the hand before " << name
                        << "; shop shown " << Tools()->IsShown() << ", top " << (GetTopWindow() == build_);
          continue;
        }
        const std::string id = tool->GetId();
        const std::string expected = SpotWaitsFor(id) && !IsAThing(name) ? "the spot it is for shines" : "its word";
        EXPECT_EQ(PutDown(tool, at), expected)
            << stage << ": the " << id << " put down on " << name << " at (" << at.x << "," << at.y << ")";
        ++checked;
      }
    }
    EXPECT_GT(checked, 0);
  }
};

}  // namespace

// Every tool the room sells, put down on everything a player can click in the room, as
// the room opens, once the rubbish is binned, once every spot is cleaned while the offers
// still glow for sale, and once everything is bought, answers with a word or, beside a
// spot waiting for it, by making the spot shine: a tool bought and pressed on the floor,
// a wall, a glow or a piece of rubbish without an answer reads as a broken tool.
TEST_P(ToolsInTheRoom, EveryToolOnSaleAnswersAPressOnEverythingOfTheRoom) {
  day_bot::FixedStepScope step(16);
  ExpectEveryToolAnswersEveryTarget("as the room opens");
  BinTheRubbish();
  ExpectEveryToolAnswersEveryTarget("the rubbish binned");
  for (CBaseEntity* entity : build_->GetCurrentView()->Entities()) {
    if (auto* spot = CastByTag<CCleanEntity>(entity)) {
      spot->SetValue("done", "true");
      spot->CallScriptFunction("OnReady", "", true);
    }
  }
  Settle();
  ExpectEveryToolAnswersEveryTarget("every spot cleaned, the offers for sale");
  for (CBaseEntity* entity : build_->GetCurrentView()->Entities())
    if (auto* buy = CastByTag<CBuyEntity>(entity)) buy->Buy();
  Settle();
  ExpectEveryToolAnswersEveryTarget("everything bought");
}

INSTANTIATE_TEST_SUITE_P(Rooms, ToolsInTheRoom, testing::Values("joe", "western"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });
