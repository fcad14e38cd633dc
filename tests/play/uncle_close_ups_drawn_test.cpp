// The demo quest's close-ups (the fish tank, the machine, the chair) as the player sees
// them in their frame, read back from the screen in the started engine: a close cross
// drawn on the frame closes its close-up when clicked; the frame's words lie clear of
// every piece the close-up draws, whatever angle a turnable part starts at; and a chair
// part held turned over its place looks unlike the part fitted there; the food box, dropped
// anywhere over the tank's water, pours inside the tank's frame. And the safe's gold key,
// once turned in its lock, shows there.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "anim/core/handle.h"
#include "anim/models/sprite_anim_model.h"
#include "anim/models/talk_bubble.h"
#include "anim/models/text_model.h"
#include "engine/assets/batch.h"
#include "game/quest/panel/entity_task.h"
#include "game/quest/panel/quest_panel.h"
#include "game/quest/panel/static_panel.h"
#include "game/world/container.h"
#include "game/world/effects/character_effect.h"
#include "game/world/hint_button3.h"
#include "game/world/movers/aquarium_mover.h"
#include "game/world/puzzles/aquarium.h"
#include "game/world/rotable_entity.h"
#include "game/world/view_back.h"
#include "tests/play/uncle_quest_bot.h"
#include "tests/play/uncle_quest_fixture.h"
#include "tests/play/uncle_screen_covers.h"
#include "tests/support/game/live_dialogs.h"
#include "tests/support/test_support.h"
#include "tests/ui/screen_snapshot.h"

namespace uncle_test {
namespace {

struct TCloseUp {
  const char* view;
  const char* room;
  const char* opener;
};
// Every close-up of the quest, with the room and the thing a click opens it from.
const TCloseUp kCloseUps[] = {
    {"lock_vid", "room", "tank"}, {"mechanizm", "hall", "machine"}, {"create_chair", "hall", "chair_pile"}};

constexpr uint32_t kCrossRed = 0xFFE4572E;  // the close cross's disc on the frame's corner
constexpr int kCrossReach = 14;
constexpr uint32_t kChocolate = 0xFF5B3A29;  // every outline
// The skip plate's tab as the frame draws it, its outline included: the button the player sees.
const TRect kSkipTab(431, 44, 509, 112);

class UncleCloseUps : public UncleInTheEngine {
 protected:
  void Settle(int frames = 25) {
    for (int i = 0; i < frames; ++i) RunEngineFrame();
  }
  bool Open(const TCloseUp& closeUp) {
    quest_->SwitchView(closeUp.room);
    Settle();
    CEntity* opener = Entity(closeUp.opener);
    TPoint at;
    if (!opener || !quest_bot::UncleQuestBot::PointOn(*opener, &at)) return false;
    Click(at.x, at.y);
    RunFramesUntil([&] { return quest_->GetChildView() && quest_->GetViewBack()->IsAttached(); });
    Send(TInputEvent::MouseMove, 1010, 700);
    Settle();
    return quest_->GetChildView() && quest_->GetChildView()->GetName() == closeUp.view;
  }
  TPoint CrossPlace() { return quest_bot::UncleQuestBot::CrossCentre(*quest_->GetViewBack()); }
  // Every textured piece the close-up draws, a container's contents too.
  static std::vector<CDrawableEntity*> DrawnPieces(CView& view) {
    std::vector<CDrawableEntity*> pieces;
    const auto drawn = [](CDrawableEntity* piece) {
      return piece && piece->IsDrawn() && piece->GetModel() && piece->GetModel()->textured;
    };
    for (CBaseEntity* base : view.Entities()) {
      auto* piece = CastByTag<CDrawableEntity>(base);
      if (!drawn(piece)) continue;
      pieces.push_back(piece);
      if (auto* container = CastByTag<CContainer>(piece))
        for (CBaseEntity* inner : container->Children())
          if (auto* child = CastByTag<CDrawableEntity>(inner); drawn(child)) pieces.push_back(child);
    }
    return pieces;
  }
  // Where a piece's picture lies on the screen (a turnable part about its own point).
  static TRect ScreenBox(const CView& view, CDrawableEntity& piece) {
    const TBatchImage& model = *piece.GetModel();
    auto* turnable = CastByTag<CRotableEntity>(&piece);
    const TPoint centre = view.ToScreenPoint(turnable ? turnable->GetEntityPartPos() : piece.ModelCentre());
    const int32_t reach = turnable ? std::max(model.width, model.height) / 2 : 0;
    const int32_t halfW = turnable ? reach : model.width / 2, halfH = turnable ? reach : model.height / 2;
    return TRect(centre.x - halfW, centre.y - halfH, centre.x + halfW, centre.y + halfH);
  }
  void SetFrameLevel(const char* handle, float level) {
    if (CFloatHandle* found = AsFloatHandle(quest_->GetViewBack()->GetFrameAnimator().GetHandle(handle)))
      found->SetValue(level);
  }
};

TEST_F(UncleCloseUps, ACloseCrossDrawnOnTheFrameClosesItsCloseUp) {
  int crosses = 0;
  for (const TCloseUp& closeUp : kCloseUps) {
    SCOPED_TRACE(closeUp.view);
    ASSERT_TRUE(Open(closeUp));
    const std::vector<uint32_t> screen = ui_test::ReadBackScreen(std::string("uncle_close_up_") + closeUp.view);
    const TPoint cross = CrossPlace();
    int red = 0;
    for (int y = cross.y - kCrossReach; y <= cross.y + kCrossReach; ++y)
      for (int x = cross.x - kCrossReach; x <= cross.x + kCrossReach; ++x)
        red += ui_test::NearColour(ui_test::ScreenPixel(screen, x, y), kCrossRed) ? 1 : 0;
    if (red < 40) {  // no cross drawn: nothing promises a way out there
      quest_->GetViewBack()->Close();
      Settle();
      continue;
    }
    ++crosses;
    Click(cross.x, cross.y);
    RunFramesUntil([&] { return quest_->GetChildView() == nullptr; });
    EXPECT_EQ(quest_->GetChildView(), nullptr) << "its cross is drawn and a click on it leaves it open";
    if (quest_->GetChildView()) quest_->GetViewBack()->Close();
    Settle();
  }
  EXPECT_GT(crosses, 0) << "no close-up draws its cross";
}

// The frame's buttons (the skip plate's tab, the close cross where it is drawn)
// against every piece the close-up draws, the tank's magnet and its thread's reel with
// the pointer over the skip button; and the skip plate standing clear of the close-up's
// own picture: no outline of the picture beside its sides, as a thing half under it shows.
TEST_F(UncleCloseUps, NothingACloseUpDrawsLiesUnderOrAgainstItsButtons) {
  constexpr int kClear = 4;  // the least gap between a button and a piece
  for (const TCloseUp& closeUp : kCloseUps) {
    SCOPED_TRACE(closeUp.view);
    ASSERT_TRUE(Open(closeUp));
    CViewBack* frame = quest_->GetViewBack();
    CView* view = quest_->GetChildView();
    std::vector<std::pair<std::string, TRect>> buttons;
    if (frame->IsSkipEnabled()) buttons.emplace_back("skip", kSkipTab);
    const std::vector<uint32_t> screen = ui_test::ReadBackScreen(std::string("uncle_buttons_") + closeUp.view);
    const TPoint cross = CrossPlace();
    int red = 0;
    for (int y = cross.y - kCrossReach; y <= cross.y + kCrossReach; ++y)
      for (int x = cross.x - kCrossReach; x <= cross.x + kCrossReach; ++x)
        red += ui_test::NearColour(ui_test::ScreenPixel(screen, x, y), kCrossRed) ? 1 : 0;
    if (red >= 40)
      buttons.emplace_back(
          "cross", TRect(cross.x - kCrossReach, cross.y - kCrossReach, cross.x + kCrossReach, cross.y + kCrossReach));

    std::vector<std::pair<std::string, TRect>> pieces;
    for (CDrawableEntity* piece : DrawnPieces(*view)) pieces.emplace_back(piece->GetId(), ScreenBox(*view, *piece));
    if (auto* tank = dynamic_cast<CAquarium*>(view)) {
      // The magnet hung, then the pointer over the skip button: the reel follows it.
      auto* hung = new CEntity("magnetthread", TBatchImage(nullptr, "", 0, 0, 4, 4), tank);
      hung->SetState(kEntityInHand);
      quest_->TakeIntoHand(hung);
      const TPoint water = tank->ToScreenPoint(TPoint(400, 300));
      Click(water.x, water.y);
      ASSERT_TRUE(tank->IsInited());
      for (const auto& [name, box] : buttons) {
        Send(TInputEvent::MouseMove, (box.left + box.right) / 2, box.bottom + 30);
        Settle(60);
        // The reel is dragged about, its picture record left where it was loaded.
        CEntity& reel = *tank->GetThread();
        const TPoint corner = tank->ToScreenPoint(reel.GetPosition());
        pieces.emplace_back(
            "the thread's reel under the " + name,
            TRect(corner.x, corner.y, corner.x + reel.GetModel()->width, corner.y + reel.GetModel()->height));
        pieces.emplace_back("the magnet under the " + name, ScreenBox(*tank, *tank->GetMagnet()));
      }
    }
    for (const auto& [button, box] : buttons)
      for (const auto& [piece, at] : pieces)
        EXPECT_TRUE(at.right + kClear <= box.left || box.right + kClear <= at.left || at.bottom + kClear <= box.top ||
                    box.bottom + kClear <= at.top)
            << "'" << piece << "' (" << at.left << ", " << at.top << ")-(" << at.right << ", " << at.bottom
            << ") lies under or against the " << button << " button (" << box.left << ", " << box.top << ")-("
            << box.right << ", " << box.bottom << ")";

    if (frame->IsSkipEnabled()) {
      // An outline within 6 px beside the tab's sides.
      int beside = 0;
      for (int y = kSkipTab.top + 6; y <= kSkipTab.bottom - 6; ++y)
        for (int x : {kSkipTab.left - 6, kSkipTab.left - 5, kSkipTab.left - 4, kSkipTab.left - 3, kSkipTab.left - 2,
                      kSkipTab.left - 1, kSkipTab.right, kSkipTab.right + 1, kSkipTab.right + 2, kSkipTab.right + 3,
                      kSkipTab.right + 4, kSkipTab.right + 5})
          beside += ui_test::NearColour(ui_test::ScreenPixel(screen, x, y), kChocolate) ? 1 : 0;
      EXPECT_EQ(beside, 0) << "an outline of the close-up's picture runs on beside the skip plate";
    }
    frame->Close();
    Settle();
  }
}

// The food box dropped over the tank's water, at each of its corners: from the
// drop to the last flake it rises, tips and pours inside the close-up's opening, never
// over the frame, the room beside it or the panel.
// Mends: dropped low in the water, the box was drawn below the tank, over the frame's border.
TEST_F(UncleCloseUps, TheFoodBoxPoursInsideTheTanksFrameWhereverItIsDropped) {
  ASSERT_TRUE(Open(kCloseUps[0]));
  auto* tank = dynamic_cast<CAquarium*>(quest_->GetChildView());
  ASSERT_NE(tank, nullptr);
  const TBatchImage* water = tank->GetLayer("water1");
  const TBatchImage* box = tank->GetLayer("fish_meal");
  ASSERT_TRUE(water && box);
  const int32_t left = water->x + 2, right = water->x + water->width - 2;
  const int32_t top = water->y + 2, bottom = water->y + water->height - 2;
  const struct {
    const char* where;
    TPoint at;
  } kDrops[] = {{"top left", {left, top}},
                {"top right", {right, top}},
                {"bottom left", {left, bottom}},
                {"bottom right", {right, bottom}}};
  for (const auto& drop : kDrops) {
    SCOPED_TRACE(drop.where);
    auto* food = new CEntity("fish_meal", *box, tank);
    food->SetState(kEntityInHand);
    quest_->TakeIntoHand(food);
    const TPoint at = tank->ToScreenPoint(drop.at);
    Send(TInputEvent::MouseMove, at.x, at.y);
    Click(at.x, at.y);
    ASSERT_NE(CAquariumMover::Current(), nullptr) << "the box dropped at " << at.x << ", " << at.y << " poured nothing";
    std::set<std::string> told;
    for (int frame = 0; frame < 1000 && CAquariumMover::Current(); ++frame) {
      RunEngineFrame();
      for (const std::string& fault : quest_bot::OutsideTheFrame(*quest_))
        if (told.insert(fault.substr(0, fault.find(" at "))).second) ADD_FAILURE() << fault;
    }
    ASSERT_EQ(CAquariumMover::Current(), nullptr) << "the box never stopped pouring";
  }
}

// The frame's words, read from the screen with and without them, against every piece the
// close-up draws: a turnable part at each angle it may start at (0, 90 or 180 degrees).
TEST_F(UncleCloseUps, TheFramesWordsLieClearOfEveryPieceAtEveryStartAngle) {
  for (const TCloseUp& closeUp : kCloseUps) {
    SCOPED_TRACE(closeUp.view);
    ASSERT_TRUE(Open(closeUp));
    CViewBack* frame = quest_->GetViewBack();
    if (!frame->AreCaptionsShown()) {
      frame->Close();
      Settle();
      continue;
    }
    const std::vector<uint32_t> worded = ui_test::ReadBackScreen(std::string("uncle_words_") + closeUp.view);
    for (const char* caption : {"text_LBC.trans", "text_RBC.trans"}) SetFrameLevel(caption, 0.0f);
    Settle(2);
    const std::vector<uint32_t> bare = ui_test::ReadBackScreen(std::string("uncle_words_off_") + closeUp.view);
    for (const char* caption : {"text_LBC.trans", "text_RBC.trans"}) SetFrameLevel(caption, 1.0f);

    CView* view = quest_->GetChildView();
    for (CDrawableEntity* piece : DrawnPieces(*view)) {
      const TBatchImage& model = *piece->GetModel();
      // A turnable part is drawn about its own point; its picture record keeps its place.
      auto* turnable = CastByTag<CRotableEntity>(piece);
      const TPoint centre = view->ToScreenPoint(turnable ? turnable->GetEntityPartPos() : piece->ModelCentre());
      std::vector<TRect> shapes{TRect(centre.x - model.width / 2, centre.y - model.height / 2,
                                      centre.x + model.width / 2, centre.y + model.height / 2)};
      if (turnable)  // lying on end
        shapes.push_back(TRect(centre.x - model.height / 2, centre.y - model.width / 2, centre.x + model.height / 2,
                               centre.y + model.width / 2));
      for (const TRect& shape : shapes) {
        int ink = 0;
        for (int y = std::max(0, shape.top); y < std::min(768, shape.bottom); ++y)
          for (int x = std::max(0, shape.left); x < std::min(1024, shape.right); ++x)
            ink += ui_test::NearColour(ui_test::ScreenPixel(worded, x, y), ui_test::ScreenPixel(bare, x, y)) ? 0 : 1;
        EXPECT_EQ(ink, 0) << "the frame's words run across '" << piece->GetId() << "' drawn over (" << shape.left
                          << ", " << shape.top << ")-(" << shape.right << ", " << shape.bottom << ")";
      }
    }
    frame->Close();
    Settle();
  }
}

// A part held over its place at a wrong angle, against the same part fitted there: the
// player must see the difference in the place's picture.
TEST_F(UncleCloseUps, AChairPartHeldTurnedOverItsPlaceLooksUnlikeItFitted) {
  ASSERT_TRUE(Open(kCloseUps[2]));
  CView* bench = quest_->GetChildView();
  for (const char* id : {"seat", "backrest"}) {
    SCOPED_TRACE(id);
    auto* part = CastByTag<CRotableEntity>(Entity(id));
    const TBatchImage* place = bench->GetLayer(id);
    ASSERT_TRUE(part && place);
    const TPoint home = bench->ToScreenPoint(TPoint(place->x + place->width / 2, place->y + place->height / 2));
    const TPoint corner = bench->ToScreenPoint(TPoint(place->x, place->y));
    const TRect area(corner.x, corner.y, corner.x + place->width, corner.y + place->height);
    const TPoint lying = bench->ToScreenPoint(part->GetEntityPartPos());
    Click(lying.x, lying.y);
    ASSERT_EQ(quest_->GetHand(), part);
    Send(TInputEvent::MouseMove, home.x, home.y);
    RunEngineFrame();
    // Held upright on its place's middle, the part is drawn just where it lies once fitted.
    std::vector<uint32_t> upright;
    std::vector<std::pair<int32_t, std::vector<uint32_t>>> turned;
    for (int32_t angle : {90, 180, 0}) {
      for (int turns = 0; part->GetAngle() != angle && turns < 4; ++turns) {
        Send(TInputEvent::RightDown, home.x, home.y);
        Send(TInputEvent::RightUp, home.x, home.y);
        RunEngineFrame();
      }
      ASSERT_EQ(part->GetAngle(), angle);
      Settle(3);
      std::vector<uint32_t> screen =
          ui_test::ReadBackScreen(std::string("uncle_chair_") + id + "_" + std::to_string(angle));
      if (angle == 0) {
        upright = std::move(screen);
      } else {
        turned.emplace_back(angle, std::move(screen));
      }
    }
    const int placePixels = (area.right - area.left) * (area.bottom - area.top);
    for (const auto& [angle, screen] : turned) {
      int differ = 0;
      for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
          differ +=
              ui_test::NearColour(ui_test::ScreenPixel(screen, x, y), ui_test::ScreenPixel(upright, x, y)) ? 0 : 1;
      EXPECT_GE(differ * 4, placePixels) << "held at " << angle << " degrees over its place it looks fitted: " << differ
                                         << " of " << placePixels << " pixels differ";
    }
    // Laid down on the bench where it lay, the hand free for the next.
    Send(TInputEvent::MouseMove, lying.x, lying.y);
    Click(lying.x, lying.y);
    Settle(3);
    ASSERT_EQ(quest_->GetHand(), nullptr);
    Settle(3);
  }
}

TEST_F(UncleCloseUps, TheGoldKeyTurnedInTheSafesLockShowsThere) {
  constexpr uint32_t kGold = 0xFFF3A712;
  quest_->NextTask("4");
  quest_->SwitchView("safe");
  Send(TInputEvent::MouseMove, 200, 300);
  Settle();
  CEntity* lock = Entity("safe_lock");
  ASSERT_TRUE(lock && lock->GetModel());
  const TBatchImage& hole = *lock->GetModel();
  const TPoint corner = quest_->GetCurrentView()->ToScreenPoint(TPoint(hole.x, hole.y));
  const auto goldInTheLock = [&](const std::vector<uint32_t>& screen) {
    int gold = 0;
    for (int y = corner.y; y < corner.y + hole.height; ++y)
      for (int x = corner.x; x < corner.x + hole.width; ++x)
        gold += ui_test::NearColour(ui_test::ScreenPixel(screen, x, y), kGold) ? 1 : 0;
    return gold;
  };
  EXPECT_EQ(goldInTheLock(ui_test::ReadBackScreen("uncle_safe_locked")), 0);

  CEntity* key = Entity("key_gold");
  ASSERT_NE(key, nullptr);
  key->TakeToHand();
  const TPoint middle = quest_->GetCurrentView()->ToScreenPoint(lock->ModelCentre());
  Click(middle.x, middle.y);
  ASSERT_EQ(quest_->GetValue("screen", "unlocked"), "true");
  Send(TInputEvent::MouseMove, 200, 300);
  Settle();
  EXPECT_GT(goldInTheLock(ui_test::ReadBackScreen("uncle_safe_unlocked")), 150) << "no key shows in the lock";
}

// The uncle's bubble while a close-up is open, with every line he can say (the house's
// file's and the tank's own): it lies clear of the close-up's frame, of the panel's cards
// (the close-ups take the crank, the magnet and the food box from them) and of its Hint
// and Menu buttons, and inside the screen. The close-ups open at the crank's stage, the most cards the panel holds.
TEST_F(UncleCloseUps, TheUnclesBubbleLiesClearOfEveryCloseUpsFrameAndThePanelsCardsAndButtons) {
  const std::set<std::string> lines = UncleLinesInTheHouseFile(std::regex("uncle_talk_[a-z_!]+"));
  quest_->NextTask("4");
  Settle();
  const auto describe = [](const TRect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
  };
  auto* panel = CastByTag<CQuestPanel>(quest_->GetPanel());
  ASSERT_NE(panel, nullptr);
  std::vector<std::pair<std::string, TRect>> needed;
  for (const auto& task : panel->GetTaskList()->Tasks()) {
    auto* card = CastByTag<CEntityTask>(task.get());
    if (!card) continue;
    for (const auto& item : card->Items()) {
      const TVec2 pos = card->GetItemPos(item->id), size = card->GetItemSize(item->id);
      const TPoint from = panel->LocalToAbsolute(TPoint(static_cast<int32_t>(pos.x), static_cast<int32_t>(pos.y)));
      needed.emplace_back("the card of " + item->id, TRect(from.x, from.y, from.x + static_cast<int32_t>(size.x),
                                                           from.y + static_cast<int32_t>(size.y)));
    }
  }
  for (const auto& button : panel->Buttons()) {
    auto* plain = dynamic_cast<CButton<IPanel>*>(button.get());
    if (!plain) continue;
    const TPoint centre = live_dialogs::ButtonCentre(*plain, panel->GetAbsRect());
    needed.emplace_back("the " + button->GetName() + " button",
                        TRect(centre.x - plain->GetWidth() / 2, centre.y - plain->GetHeight() / 2,
                              centre.x + plain->GetWidth() / 2, centre.y + plain->GetHeight() / 2));
  }
  ASSERT_GE(needed.size(), 4u);
  CCharacterEffect* uncle = CCharacterEffect::GetCurrent();
  ASSERT_NE(uncle, nullptr);
  auto* bubble = CastByTag<CTalkBubble>(uncle->Animator().GetModel("bubble"));
  ASSERT_NE(bubble, nullptr);
  for (const TCloseUp& closeUp : kCloseUps) {
    SCOPED_TRACE(closeUp.view);
    ASSERT_TRUE(Open(closeUp));
    CAnimator& look = quest_->GetViewBack()->GetFrameAnimator();
    const TVec2 centre = look.GetHandleVector("pos.h");
    auto* back = CastByTag<CSpriteAnimModel>(look.GetModel("back"));
    ASSERT_NE(back, nullptr);
    std::vector<std::pair<std::string, TRect>> clear = needed;
    clear.emplace_back("the frame", TRect(static_cast<int32_t>(centre.x - back->GetWidth() * 0.5f),
                                          static_cast<int32_t>(centre.y - back->GetHeight() * 0.5f),
                                          static_cast<int32_t>(centre.x + back->GetWidth() * 0.5f),
                                          static_cast<int32_t>(centre.y + back->GetHeight() * 0.5f)));
    std::set<std::string> seen;
    for (const std::string& line : lines) {
      uncle->Say(line, 1.0f);
      RunEngineFrame();
      const TVec2 middle = bubble->pos.GetValue(), outer = bubble->GetPoint();
      const TRect drawn(static_cast<int32_t>(middle.x - outer.x / 2), static_cast<int32_t>(middle.y - outer.y / 2),
                        static_cast<int32_t>(middle.x + outer.x / 2), static_cast<int32_t>(middle.y + outer.y / 2));
      if ((drawn.left < 0 || drawn.top < 0 || drawn.right > 1024 || drawn.bottom > 768) &&
          seen.insert("the screen").second)
        ADD_FAILURE() << "the bubble " << describe(drawn) << " of '" << line << "' runs off the screen";
      for (const auto& [name, at] : clear)
        if (drawn.left < at.right && at.left < drawn.right && drawn.top < at.bottom && at.top < drawn.bottom &&
            seen.insert(name).second)
          ADD_FAILURE() << "the bubble " << describe(drawn) << " of '" << line << "' covers " << name << " "
                        << describe(at);
    }
    ui_test::ReadBackScreen(std::string("uncle_bubble_over_") + closeUp.view);
    quest_->GetViewBack()->Close();
    Settle();
  }
}

}  // namespace
}  // namespace uncle_test
