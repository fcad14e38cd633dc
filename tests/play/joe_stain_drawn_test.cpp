// The stain on the floor of Joe's room as the screen shows it, read back from the drawn
// frame. Half scrubbed, it comes back after a new start with the dirt it was left with
// (the save keeps the amount, and the load scrubs that much off again, wherever its
// strokes fall); scrubbed until its task is done, nothing of it is left on the floor.
// Both read the stain with the brush put back: the hint shine that lit the stain while
// the brush was held (a lit copy of the dirt, even over clean cells) has gone with it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/strings/flag_text.h"
#include "game/quest/tasks/task_manager.h"
#include "game/quest/tools/tools_panel.h"
#include "game/screens/dialogs/modal_text_message.h"
#include "game/screens/map/game_map.h"
#include "game/world/clean_entity.h"
#include "platform/render/gpu_device.h"
#include "tests/play/build_room_reads.h"
#include "tests/play/build_room_tools.h"
#include "tests/play/joes_days_by_bot.h"
#include "tests/play/quit_by_close_button.h"
#include "tests/support/game/live_dialogs.h"
#include "tests/support/game/screen_input.h"

namespace {

using build_room::DirtShown;
using build_room::LayerBox;
using build_room::OneStrokeOfDirt;
using build_room::TasksOf;

constexpr int kSampleStep = 4;  // pixels between two samples of the stain's box

// The drawn colours of the stain's box, every kSampleStep pixels.
struct TDrawn {
  TRect box;
  std::vector<uint32_t> pixels;
};

constexpr int kPlainlyApart = 20;  // a channel step anyone sees
constexpr int kShadeApart = 3;     // a step that still shows as a faint shape over a patch

bool Near(uint32_t a, uint32_t b, int apart) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > apart) return false;
  return true;
}

// Samples where the two read-backs differ by more than apart in a channel.
int Differences(const TDrawn& a, const TDrawn& b, int apart = kPlainlyApart) {
  int differ = 0;
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) differ += !Near(a.pixels[i], b.pixels[i], apart);
  return differ;
}

class JoeStainDrawn : public JoesDaysByBot {
 protected:
  static CCleanEntity* Stain(CBuild* build) { return CastByTag<CCleanEntity>(build->FindEntity("stain")); }

  // The stain's box as drawn now, the pointer away from it and nothing in the hand.
  static TDrawn ReadStain(CBuild* build) {
    if (build->GetHand()) screen_input::Send(TInputEvent::RightDown, 400, 300);
    screen_input::Send(TInputEvent::MouseMove, 60, 300);
    if (CCleanEntity* stain = Stain(build))
      if (const CLayeredCleaner* surface = stain->GetTypedModel()) FramesUntil([surface] { return !surface->fading; });
    day_bot::Frames(30);
    TDrawn drawn;
    drawn.box = LayerBox(build, "stain");
    for (int y = drawn.box.top; y < drawn.box.bottom; y += kSampleStep)
      for (int x = drawn.box.left; x < drawn.box.right; x += kSampleStep) {
        uint32_t pixel = 0;
        GpuReadPixels(x, y, 1, 1, &pixel);
        drawn.pixels.push_back(pixel | 0xFF000000u);
      }
    return drawn;
  }
  // The floor alone: the stain left out of one drawn frame.
  static TDrawn ReadFloor(CBuild* build) {
    CCleanEntity* stain = Stain(build);
    const bool drawn = stain && stain->IsDrawn();
    if (stain) stain->SetDraw(false);
    TDrawn floor = ReadStain(build);
    if (stain) stain->SetDraw(drawn);
    return floor;
  }
  static void BinTheRubbish(CBuild* build) {
    for (const char* piece : build_room::kJoesRubbish) {
      const TRect box = LayerBox(build, piece);
      day_bot::Click(TPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2));
      FramesUntil([build, piece] { return !build->FindEntity(piece); }, 60);
    }
  }
  // Strokes along the rows of the stain from the top, rows apart.
  static void ScrubRows(CBuild* build, int rows) {
    ASSERT_TRUE(build_room::TakeTheBrush(build, kScreenBound));
    const TRect box = LayerBox(build, "stain");
    int row = 0;
    for (int y = box.top + 6; y < box.bottom && row < rows && build->GetHand(); y += 12, ++row) {
      screen_input::Send(TInputEvent::MouseMove, box.left, y);
      screen_input::Send(TInputEvent::LeftDown, box.left, y);
      for (int x = box.left; x <= box.right; x += 10) screen_input::Send(TInputEvent::MouseMove, x, y);
      screen_input::Send(TInputEvent::LeftUp, box.right, y);
      day_bot::Frames(2);
    }
    day_bot::Frames(10);
  }
  // As a player scrubs: back and forth along the middle of the stain until the brush
  // goes back by itself, not a stroke more.
  static void ScrubTheMiddle(CBuild* build) {
    ASSERT_TRUE(build_room::TakeTheBrush(build, kScreenBound));
    const TRect box = LayerBox(build, "stain");
    const int y = (box.top + box.bottom) / 2;
    for (int pass = 0; pass < 40 && !FlagFromText(Stain(build)->GetValue("done"), false); ++pass) {
      const int from = pass % 2 ? box.right : box.left, to = pass % 2 ? box.left : box.right;
      screen_input::Send(TInputEvent::MouseMove, from, y);
      screen_input::Send(TInputEvent::LeftDown, from, y);
      for (int step = 0; step <= 14; ++step)
        screen_input::Send(TInputEvent::MouseMove, from + (to - from) * step / 14, y);
      screen_input::Send(TInputEvent::LeftUp, to, y);
      day_bot::Frames(2);
    }
    day_bot::Frames(10);
  }
  // A new start of the game (quit by the close button) and back into Joe's room.
  CBuild* Restart() {
    if (!quit_by_close_button::Quit()) return nullptr;
    StartEngine();
    RunFramesUntil([] { return CurrentGameMap && GetTopWindow() == CurrentGameMap && !GetSwitchingFlag(); });
    day_bot::Click(TPoint(390, 430));  // Joe's front
    RunFramesUntil([] { return TopBuild() && TopBuild()->GetName() == "joe" && !GetSwitchingFlag(); });
    day_bot::Frames(20);
    return TopBuild();
  }
  // To the stain's task: the rubbish binned first.
  CBuild* ToTheStain() {
    CBuild* build = EnterJoesBuild();
    if (!build) return nullptr;
    day_bot::Frames(60);  // the room settles
    BinTheRubbish(build);
    CTaskManager* tasks = TasksOf(build);
    FramesUntil(
        [tasks] { return tasks && tasks->GetCurrentTask() && tasks->GetCurrentTask()->GetId() == "scrub_stain"; });
    return build;
  }
};

TEST_F(JoeStainDrawn, AHalfScrubbedStainComesBackAsDirtyAsItWasLeftAfterANewStart) {
  day_bot::FixedStepScope step(kFrameMs);
  CBuild* build = ToTheStain();
  ASSERT_NE(build, nullptr);
  const TDrawn dirty = ReadStain(build);
  ScrubRows(build, 2);  // the top rows only
  ASSERT_FALSE(FlagFromText(Stain(build)->GetValue("done"), false)) << "only a part is scrubbed";
  ASSERT_GT(Differences(dirty, ReadStain(build)), 10) << "the strokes show";
  const float dirtLeft = DirtShown(*Stain(build)->GetTypedModel());
  const float oneStroke = OneStrokeOfDirt(*Stain(build)->GetTypedModel());

  build = Restart();
  ASSERT_NE(build, nullptr);
  ASSERT_NE(Stain(build), nullptr);
  const CLayeredCleaner* surface = Stain(build)->GetTypedModel();
  ASSERT_NE(surface, nullptr);
  EXPECT_FALSE(FlagFromText(Stain(build)->GetValue("done"), false));
  // No dirtier than it was left, and cleaner by at most the stroke that reached it.
  EXPECT_LE(DirtShown(*surface), dirtLeft + 0.01f);
  EXPECT_GE(DirtShown(*surface), dirtLeft - oneStroke);
  // On the screen: scrubbed in part, neither the untouched stain nor the bare floor.
  const TDrawn after = ReadStain(build);
  EXPECT_GT(Differences(dirty, after), 10);
  EXPECT_GT(Differences(ReadFloor(build), after), 10);
}

TEST_F(JoeStainDrawn, AScrubbedStainLeavesNothingOnTheFloorOnceItsTaskIsDoneNorAfterANewStart) {
  day_bot::FixedStepScope step(kFrameMs);
  CBuild* build = ToTheStain();
  ASSERT_NE(build, nullptr);
  const TDrawn floor = ReadFloor(build);
  ASSERT_GT(Differences(floor, ReadStain(build)), 10) << "the stain shows on the floor";
  CTaskManager::CTask* task = TasksOf(build)->GetCurrentTask();
  ScrubTheMiddle(build);
  ASSERT_TRUE(FramesUntil([task] { return task->IsDone(); })) << "the stain's task is struck out";
  // A few samples may catch something else that moves over the floor; a shade of the
  // stain would tint the samples all over its shape.
  const int allowed = static_cast<int>(floor.pixels.size()) / 50;
  EXPECT_LE(Differences(floor, ReadStain(build), kShadeApart), allowed)
      << "of " << floor.pixels.size() << " samples of the stain's place";

  build = Restart();
  ASSERT_NE(build, nullptr);
  ASSERT_NE(Stain(build), nullptr);
  EXPECT_LE(Differences(floor, ReadStain(build), kShadeApart), allowed)
      << "after a new start, of " << floor.pixels.size() << " samples of the stain's place";
}

// The stain is done mid-stroke, while the player goes on pressing and dragging: the brush
// goes home at the stroke that leaves it done, and the next press brings no message to
// stop the player's hand (the brush held on would answer it with what it is for).
TEST_F(JoeStainDrawn, TheStrokeThatScrubsTheStainDoneSendsTheBrushHomeAndTheNextPressBringsNoMessage) {
  day_bot::FixedStepScope step(kFrameMs);
  CBuild* build = ToTheStain();
  ASSERT_NE(build, nullptr);
  ScrubTheMiddle(build);
  ASSERT_TRUE(FlagFromText(Stain(build)->GetValue("done"), false));
  EXPECT_EQ(build->GetHand(), nullptr) << "the brush stayed in the hand after the stain was done";
  const TRect box = LayerBox(build, "stain");
  const int y = (box.top + box.bottom) / 2;
  screen_input::Send(TInputEvent::LeftDown, box.left, y);
  for (int x = box.left; x <= box.right; x += 10) screen_input::Send(TInputEvent::MouseMove, x, y);
  screen_input::Send(TInputEvent::LeftUp, box.right, y);
  day_bot::Frames(30);
  EXPECT_EQ(live_dialogs::LiveDialog<CModalTextMessage>(), nullptr) << "a message came at the press after the scrub";
  EXPECT_EQ(GetTopWindow(), build);
}

}  // namespace
