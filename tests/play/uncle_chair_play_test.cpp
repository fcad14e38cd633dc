// The chair's close-up in the demo quest "uncle", played in the started engine through
// the program's input hook and read back from the screen: a part held over a place
// never shows the marks of a fitted part, whatever part, place or angle; the loose
// parts lie apart, each seen whole and taken by a click, at the start and after either
// is put down; a part put down anywhere in the close-up lies whole inside its frame,
// above the quest panel; and
// every wrong move on the chair (a part on a place it does not fit or turned, a click
// on the frame, an item from a card) gets the uncle's word.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "anim/models/text_model.h"
#include "engine/app/application.h"
#include "game/world/effects/character_effect.h"
#include "game/world/hint_button3.h"
#include "game/world/rotable_entity.h"
#include "game/world/view.h"
#include "game/world/view_back.h"
#include "tests/play/uncle_quest_bot.h"
#include "tests/play/uncle_quest_fixture.h"
#include "tests/ui/screen_snapshot.h"

namespace uncle_test {
namespace {

const char* const kParts[] = {"seat", "backrest"};
const int32_t kAngles[] = {0, 90, 180, 270};
// The brass of the screws that fasten a fitted part to the posts.
constexpr uint32_t kScrewBrass = 0xFFD9B23C;

class UncleChair : public UncleInTheEngine {
 protected:
  void SetUp() override {
    UncleInTheEngine::SetUp();
    quest_->SwitchView("hall");
    Settle();
    CEntity* pile = Entity("chair_pile");
    TPoint at;
    ASSERT_TRUE(pile && quest_bot::UncleQuestBot::PointOn(*pile, &at));
    Click(at.x, at.y);
    RunFramesUntil([&] { return quest_->GetChildView() && quest_->GetViewBack()->IsAttached(); });
    ASSERT_NE(quest_->GetChildView(), nullptr);
    ASSERT_EQ(quest_->GetChildView()->GetName(), "create_chair");
    bench_ = quest_->GetChildView();
    Settle();
  }
  CRotableEntity* Part(const char* id) { return CastByTag<CRotableEntity>(Entity(id)); }
  // A part's place on the frame, on the screen: its marker's picture, a copy of the
  // part's own, centred where the part lies fitted.
  TRect Place(const std::string& part) {
    CEntity* marker = Entity(part + "_dest");
    EXPECT_TRUE(marker && marker->GetModel()) << part;
    if (!marker || !marker->GetModel()) return TRect();
    const TPoint centre = bench_->ToScreenPoint(marker->GetEntityPartPos());
    const int32_t w = marker->GetModel()->width, h = marker->GetModel()->height;
    return TRect(centre.x - w / 2, centre.y - h / 2, centre.x + w / 2, centre.y + h / 2);
  }
  static TPoint Middle(const TRect& r) { return TPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
  // The part taken from where it lies, in the hand turned to `angle`, over `at`.
  void Hold(CRotableEntity* part, int32_t angle, const TPoint& at) {
    if (quest_->GetHand() && quest_->GetHand() != part) ASSERT_NO_FATAL_FAILURE(PutDown());
    // Taken where it lies, even under the other part put down over it.
    if (quest_->GetHand() != part) part->TakeToHand();
    ASSERT_EQ(quest_->GetHand(), part);
    Send(TInputEvent::MouseMove, at.x, at.y);
    RunEngineFrame();
    for (int turns = 0; part->GetAngle() % 360 != angle && turns < 4; ++turns) {
      Send(TInputEvent::RightDown, at.x, at.y);
      Send(TInputEvent::RightUp, at.x, at.y);
      RunEngineFrame();
    }
    ASSERT_EQ(part->GetAngle() % 360, angle);
  }
  // Puts the held part down on the bench's empty middle.
  void PutDown() {
    const TPoint free = bench_->ToScreenPoint(TPoint(400, 520));
    Send(TInputEvent::MouseMove, free.x, free.y);
    RunEngineFrame();
    Click(free.x, free.y);
    RunEngineFrame();
    ASSERT_EQ(quest_->GetHand(), nullptr)
        << quest_->GetHand()->GetId() << " stays in the hand at (" << free.x << ", " << free.y << ")";
  }
  static int Brass(const std::vector<uint32_t>& screen, const TRect& area) {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        count += ui_test::NearColour(ui_test::ScreenPixel(screen, x, y), kScrewBrass) ? 1 : 0;
    return count;
  }

  CView* bench_ = nullptr;
};

// What a player reads as fitted is the part lying flat on the posts, screwed on; a part
// in the hand is lifted, with its shadow and no screws, over whichever place it is held.
TEST_F(UncleChair, APartHeldOverAnyPlaceShowsNoneOfTheMarksOfAFittedPart) {
  for (const char* id : kParts) {
    CRotableEntity* part = Part(id);
    ASSERT_NE(part, nullptr) << id;
    for (int32_t angle : kAngles)
      for (const char* place : kParts) {
        SCOPED_TRACE(std::string(id) + " at " + std::to_string(angle) + " over the place of the " + place);
        ASSERT_NO_FATAL_FAILURE(Hold(part, angle, Middle(Place(place))));
        Settle(2);
        const std::vector<uint32_t> screen =
            ui_test::ReadBackScreen(std::string("uncle_chair_held_") + id + "_" + std::to_string(angle) + "_" + place);
        EXPECT_LT(Brass(screen, Place(place)), 20) << "held, it shows the screws of a fitted part";
      }
    ASSERT_NO_FATAL_FAILURE(PutDown());
  }
  for (const char* id : kParts) {
    SCOPED_TRACE(id);
    ASSERT_NO_FATAL_FAILURE(Hold(Part(id), 0, Middle(Place(id))));
    Click(Middle(Place(id)).x, Middle(Place(id)).y);
    Settle(3);
    ASSERT_EQ(Part(id)->GetValue("placed"), "true");
    const std::vector<uint32_t> screen = ui_test::ReadBackScreen(std::string("uncle_chair_fitted_") + id);
    EXPECT_GE(Brass(screen, Place(id)), 120) << "fitted, it looks as it did in the hand";
  }
}

// The loose parts lie apart on the bench, so that a player sees each whole and a click
// on each takes it, and wholly inside the close-up above the panel: at the start, at
// whichever angles the close-up turned them to, and after either is put down anywhere,
// on the other one too. Piled over each other, what lay there could not be made out.
TEST_F(UncleChair, TheLoosePartsLieApartOnTheBenchEachSeenWholeAndTakenByAClickOfItsOwn) {
  const TRect view = bench_->GetAbsRect();
  const int32_t panelTop = quest_->GetPanel()->GetRect().top;
  RunFramesUntil([] { return !CCharacterEffect::GetCurrent() || !CCharacterEffect::GetCurrent()->IsDrawn(); });
  const TPoint away(view.left + 400, view.top + 20);  // over no part
  const auto screen = [] {
    std::vector<uint32_t> pixels(1024 * 768);
    GpuReadPixels(0, 0, 1024, 768, pixels.data());
    return pixels;
  };
  // What each part draws alone in the close-up, pixel by pixel (one reaching beyond the
  // close-up is cut at its edge, which the box round it then touches).
  std::vector<std::vector<bool>> drawn(std::size(kParts));
  const auto measure = [&] {
    Send(TInputEvent::MouseMove, away.x, away.y);
    for (const char* id : kParts) Part(id)->SetDraw(false);
    Settle(1);
    const std::vector<uint32_t> bare = screen();
    for (size_t i = 0; i < std::size(kParts); ++i) {
      Part(kParts[i])->SetDraw(true);
      Settle(1);
      const std::vector<uint32_t> alone = screen();
      Part(kParts[i])->SetDraw(false);
      drawn[i].assign(alone.size(), false);
      TRect box(1024, 768, -1, -1);
      for (int y = view.top; y < std::min(view.bottom, panelTop); ++y)
        for (int x = view.left; x < view.right; ++x)
          if (!Near(ui_test::ScreenPixel(alone, x, y), ui_test::ScreenPixel(bare, x, y))) {
            drawn[i][static_cast<size_t>(y) * 1024 + x] = true;
            box = TRect(std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                        std::max(box.bottom, y + 1));
          }
      EXPECT_TRUE(box.left > view.left + 2 && box.right < view.right - 2 && box.top > view.top + 2 &&
                  box.bottom < std::min(view.bottom, panelTop) - 2)
          << kParts[i] << " lies at (" << box.left << ", " << box.top << ")-(" << box.right << ", " << box.bottom
          << "), cut by the close-up's edge (" << view.left << ", " << view.top << ")-(" << view.right << ", "
          << std::min(view.bottom, panelTop) << ")";
    }
    for (const char* id : kParts) Part(id)->SetDraw(true);
    Settle(1);
  };
  // The middle of the part's own pixels, where the other part does not lie.
  const auto middleOf = [&](size_t i) {
    long sumX = 0, sumY = 0, count = 0;
    for (size_t p = 0; p < drawn[i].size(); ++p)
      if (drawn[i][p] && !drawn[1 - i][p]) sumX += p % 1024, sumY += p / 1024, ++count;
    TPoint at(-1, -1);
    int nearest = 1 << 30;
    for (size_t p = 0; count > 0 && p < drawn[i].size(); ++p) {
      const int x = static_cast<int>(p % 1024), y = static_cast<int>(p / 1024);
      const int d = std::abs(x - static_cast<int>(sumX / count)) + std::abs(y - static_cast<int>(sumY / count));
      if (drawn[i][p] && !drawn[1 - i][p] && d < nearest) nearest = d, at = TPoint(x, y);
    }
    return at;
  };
  // Apart, and each taken by a click on its middle (and laid down again there).
  const auto expectApart = [&] {
    measure();
    int both = 0;
    for (size_t p = 0; p < drawn[0].size(); ++p) both += drawn[0][p] && drawn[1][p] ? 1 : 0;
    EXPECT_EQ(both, 0) << "the parts lie over each other on " << both << " pixels";
    for (size_t i = 0; i < std::size(kParts); ++i) {
      const TPoint at = middleOf(i);
      ASSERT_GE(at.x, 0) << kParts[i] << " is hidden under the other part";
      Send(TInputEvent::MouseMove, at.x, at.y);
      Settle(1);
      Click(at.x, at.y);
      Settle(1);
      EXPECT_EQ(quest_->GetHand(), Part(kParts[i]))
          << "a click on the " << kParts[i] << " at (" << at.x << ", " << at.y << ") does not take it";
      if (quest_->GetHand()) Click(at.x, at.y);
      Settle(1);
      ASSERT_EQ(quest_->GetHand(), nullptr);
    }
  };
  for (int32_t seatAngle : {0, 90, 180})
    for (int32_t backrestAngle : {0, 90, 180}) {
      SCOPED_TRACE("at the start, the seat at " + std::to_string(seatAngle) + ", the backrest at " +
                   std::to_string(backrestAngle));
      // Turned and laid where the close-up lays it at the start.
      for (const auto& [id, angle] :
           {std::pair<const char*, int32_t>{"seat", seatAngle}, {"backrest", backrestAngle}}) {
        const TBatchImage* start = bench_->GetLayer(std::string(id) + "#1");
        ASSERT_NE(start, nullptr) << id;
        Part(id)->SetAngle(angle);
        Part(id)->DragCentreTo(start->x + start->width / 2, start->y + start->height / 2);
      }
      ASSERT_NO_FATAL_FAILURE(expectApart());
    }
  // Each part put down on the middle of the other, then on the bench's middle.
  for (size_t i = 0; i < std::size(kParts); ++i)
    for (const bool onTheOther : {true, false}) {
      SCOPED_TRACE(std::string("the ") + kParts[i] + " put down on " + (onTheOther ? "the other part" : "the bench"));
      measure();
      const TPoint at = onTheOther ? middleOf(1 - i) : bench_->ToScreenPoint(TPoint(400, 520));
      Part(kParts[i])->TakeToHand();
      Send(TInputEvent::MouseMove, at.x, at.y);
      Settle(1);
      Click(at.x, at.y);
      Settle(2);
      ASSERT_EQ(quest_->GetHand(), nullptr) << "the part stays in the hand";
      ASSERT_NO_FATAL_FAILURE(expectApart());
    }
}

// Put down anywhere a click lets go of it (everywhere but the chair, which keeps a held
// part in the hand), at every angle, a part lies whole inside the close-up's frame.
TEST_F(UncleChair, APartPutDownAnywhereLiesWholeInsideTheCloseUpAboveThePanel) {
  const TRect view = bench_->GetAbsRect();
  const int32_t panelTop = quest_->GetPanel()->GetRect().top;
  const TBatchImage* frame = bench_->GetLayer("frame");
  ASSERT_NE(frame, nullptr);
  const TPoint frameCorner = bench_->ToScreenPoint(TPoint(frame->x, frame->y));
  const TRect chairArea(frameCorner.x - 2, frameCorner.y - 2, frameCorner.x + frame->width + 2,
                        frameCorner.y + frame->height + 2);
  // The skip button on the frame's plate, over the pegboard: a click there is the button's.
  const CHintButton3* skip = quest_->GetViewBack()->GetSkipButton();
  const TVec2 skipCorner = skip->GetPos(), skipSize = skip->GetSize();
  const TRect skipArea(static_cast<int32_t>(skipCorner.x) - 4, static_cast<int32_t>(skipCorner.y) - 4,
                       static_cast<int32_t>(skipCorner.x + skipSize.x) + 4,
                       static_cast<int32_t>(skipCorner.y + skipSize.y) + 4);
  int dropped = 0;
  for (const char* id : kParts) {
    CRotableEntity* part = Part(id);
    ASSERT_NE(part, nullptr) << id;
    for (int32_t angle : kAngles)
      for (int y = view.top + 2; y < view.bottom; y += 60)
        for (int x = view.left + 2; x < view.right; x += 60) {
          // Only near an edge can a part reach over it: none is 260 px long.
          const bool nearEdge = std::min({x - view.left, view.right - x, y - view.top, view.bottom - y}) < 130;
          if (!nearEdge || chairArea.Contains(TPoint(x, y)) || skipArea.Contains(TPoint(x, y))) continue;
          SCOPED_TRACE(std::string(id) + " at " + std::to_string(angle) + " put down at (" + std::to_string(x) + ", " +
                       std::to_string(y) + ")");
          if (quest_->GetHand() && quest_->GetHand() != part) ASSERT_NO_FATAL_FAILURE(PutDown());
          if (quest_->GetHand() != part) part->TakeToHand();
          ASSERT_EQ(quest_->GetHand(), part);
          part->SetAngle(angle);
          // The pointer over the point and a click there, in one frame: hundreds of drops.
          for (int32_t type : {TInputEvent::MouseMove, TInputEvent::LeftDown, TInputEvent::LeftUp}) {
            TInputEvent event;
            event.type = type;
            const TPoint pixel = screen_input::WindowPoint(x, y);
            event.x = pixel.x;
            event.y = pixel.y;
            HandleInputEvent(&event);
          }
          RunEngineFrame();
          if (quest_->GetHand() == part) continue;
          ASSERT_EQ(part->GetLocation(), kEntityInView);
          ++dropped;
          const TPoint centre = bench_->ToScreenPoint(part->GetEntityPartPos());
          const TBatchImage& picture = *part->GetModel();
          const bool onEnd = angle % 180 != 0;
          const int halfW = (onEnd ? picture.height : picture.width) / 2;
          const int halfH = (onEnd ? picture.width : picture.height) / 2;
          const TRect drawn(centre.x - halfW, centre.y - halfH, centre.x + halfW, centre.y + halfH);
          EXPECT_TRUE(drawn.left >= view.left + 2 && drawn.right <= view.right - 2 && drawn.top >= view.top + 2 &&
                      drawn.bottom <= view.bottom - 2)
              << "it lies at (" << drawn.left << ", " << drawn.top << ")-(" << drawn.right << ", " << drawn.bottom
              << "), beyond the close-up's opening (" << view.left << ", " << view.top << ")-(" << view.right << ", "
              << view.bottom << ")";
          EXPECT_LE(drawn.bottom, panelTop) << "it lies under the quest panel";
        }
  }
  EXPECT_GT(dropped, 400) << "the clicks put no part down";
}

// Every wrong move on the chair gets the uncle's word and leaves the item in the hand: a
// part over the other part's place at any angle, over its own place turned, on the bare
// frame; the crank from its card anywhere on the chair.
TEST_F(UncleChair, AWrongMoveOnTheChairGetsTheUnclesWordAndLeavesTheItemInTheHand) {
  struct TMove {
    const char* held;
    int32_t angle;
    const char* over;  // a place, or "frame" for its bare posts under the seat
    const char* line;
  };
  std::vector<TMove> moves;
  for (int32_t angle : kAngles) {
    moves.push_back({"seat", angle, "backrest", "uncle_talk_chair_place"});
    moves.push_back({"backrest", angle, "seat", "uncle_talk_chair_place"});
    if (angle != 0) {
      moves.push_back({"seat", angle, "seat", "uncle_talk_chair_turn"});
      moves.push_back({"backrest", angle, "backrest", "uncle_talk_chair_turn"});
    }
    moves.push_back({"seat", angle, "frame", "uncle_talk_chair_place"});
  }
  const TBatchImage* frame = bench_->GetLayer("frame");
  ASSERT_NE(frame, nullptr);
  // A front leg, low on the frame.
  const TPoint leg = bench_->ToScreenPoint(TPoint(frame->x + 58, frame->y + frame->height - 30));
  for (const TMove& move : moves) {
    SCOPED_TRACE(std::string(move.held) + " at " + std::to_string(move.angle) + " over the " + move.over);
    CRotableEntity* part = Part(move.held);
    ASSERT_NE(part, nullptr);
    const TPoint at = std::string(move.over) == "frame" ? leg : Middle(Place(move.over));
    ASSERT_NO_FATAL_FAILURE(Hold(part, move.angle, at));
    quest_->QuestTalk("uncle_talk_hello", "", "");
    Click(at.x, at.y);
    RunEngineFrame();
    EXPECT_TRUE(Says(move.line)) << "the uncle said nothing of it";
    EXPECT_EQ(quest_->GetHand(), part) << "the part left the hand";
    EXPECT_NE(part->GetValue("placed"), "true");
  }
  ASSERT_NO_FATAL_FAILURE(PutDown());

  // The crank, taken from its card: over each place and the frame's leg.
  quest_->SetValue("screen", "opened", "true");
  CEntity* crank = Entity("ruchka");
  ASSERT_NE(crank, nullptr);
  crank->TakeToHand();
  ASSERT_EQ(quest_->GetHand(), crank);
  for (const TPoint& at : {Middle(Place("seat")), Middle(Place("backrest")), leg}) {
    SCOPED_TRACE("the crank at (" + std::to_string(at.x) + ", " + std::to_string(at.y) + ")");
    Send(TInputEvent::MouseMove, at.x, at.y);
    RunEngineFrame();
    quest_->QuestTalk("uncle_talk_hello", "", "");
    Click(at.x, at.y);
    RunEngineFrame();
    EXPECT_TRUE(Says("uncle_talk_chair_crank")) << "the uncle said nothing of it";
    EXPECT_EQ(quest_->GetHand(), crank);
  }
}

// Everything the close-up draws that is no part (the chair's frame: its posts, rails,
// legs and the places marked on it) answers a click with the uncle's word.
TEST_F(UncleChair, AClickOnAnythingDrawnThatIsNoPartGetsTheUnclesWord) {
  std::vector<CDrawableEntity*> things;
  for (CBaseEntity* base : bench_->Entities()) {
    auto* thing = CastByTag<CDrawableEntity>(base);
    if (!thing || !thing->IsDrawn() || !thing->GetModel() || !thing->GetModel()->textured) continue;
    if (CastByTag<CEntity>(thing) && thing->GetValue("struct").empty() && !thing->GetValue("angle").empty()) continue;
    things.push_back(thing);
  }
  ASSERT_FALSE(things.empty());
  for (CDrawableEntity* thing : things) {
    SCOPED_TRACE(thing->GetId());
    Settle(2);
    const std::vector<uint32_t> shown = ui_test::ReadBackScreen("uncle_chair_thing_" + thing->GetId());
    thing->SetDraw(false);
    Settle(2);
    const std::vector<uint32_t> hidden = ui_test::ReadBackScreen("uncle_chair_thing_hidden_" + thing->GetId());
    thing->SetDraw(true);
    Settle(2);
    int tried = 0, silent = 0;
    for (int y = 0; y < 768; y += 9)
      for (int x = 0; x < 1024; x += 9) {
        if (ui_test::NearColour(ui_test::ScreenPixel(shown, x, y), ui_test::ScreenPixel(hidden, x, y))) continue;
        ++tried;
        quest_->QuestTalk("uncle_talk_hello", "", "");
        Send(TInputEvent::MouseMove, x, y);
        Click(x, y);
        RunEngineFrame();
        ASSERT_EQ(quest_->GetHand(), nullptr) << "a click at (" << x << ", " << y << ") took something up";
        if (Says("uncle_talk_hello")) {
          ++silent;
          ADD_FAILURE() << "a click at (" << x << ", " << y << ") on it got no word";
        }
        if (silent > 5) return;
      }
    EXPECT_GT(tried, 50);
  }
}

}  // namespace
}  // namespace uncle_test
