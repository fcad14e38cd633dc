// The switches a quest starts: between its views, and into a cooking day.

#include <gtest/gtest.h>

#include <string>

#include "anim/core/animation.h"
#include "engine/app/input_event.h"
#include "engine/sound/music_player.h"
#include "game/level/game_panel.h"
#include "game/quest/to_game_switcher.h"
#include "game/quest/view_switcher.h"
#include "game/world/view_back.h"
#include "tests/quest/counting_quest.h"
#include "tests/ui/switch_fixture.h"
#include "ui/cursors.h"
#include "ui/window_manager.h"

namespace {

// The key times and values of a function of an animation of the switch.
std::vector<TSplineKey<float>> FloatKeys(TWindow& window, const char* animation, const char* function) {
  // A missing animation, a missing function or a function of another kind gives an empty list
  // instead of a crash, so a test checks the size before it reads the first or last key.
  CAnimator::CAnim* anim = window.GetAnimator().GetAnimation(animation);
  auto* f = anim ? CastByTag<CAnimFunction1D>(anim->GetFunction(function)) : nullptr;
  return f ? f->spline.Keys() : std::vector<TSplineKey<float>>();
}
std::vector<TSplineKey<TVec2>> VectorKeys(TWindow& window, const char* animation, const char* function) {
  CAnimator::CAnim* anim = window.GetAnimator().GetAnimation(animation);
  auto* f = anim ? CastByTag<CAnimFunction2D>(anim->GetFunction(function)) : nullptr;
  return f ? f->spline.Keys() : std::vector<TSplineKey<TVec2>>();
}

// Runs the manager until no switch runs (at most a few seconds of frames).
void RunSwitch() {
  // At most 100 frames of 0.05 s, so 5 s of switch time. A switch that never ends fails the
  // assertion below instead of hanging the run. The ASSERT leaves only this helper, and the
  // calling test goes on.
  for (int i = 0; i < 100 && GetSwitchingFlag(); ++i) GetWindowManager()->Update(0.05f);
  ASSERT_FALSE(GetSwitchingFlag());
}

class QuestSwitches : public switch_fixture::SwitchTest {
 protected:
  void SetUp() override { StartWith({"effects/switcher.xml", "effects/view_switcher.xml"}); }
};

}  // namespace

// What is checked before RunSwitch() is the work of the constructor alone: the view is requested,
// the quest suspended and the zoom keys are set before the first frame.
TEST_F(QuestSwitches, ViewSwitchZoomsOnTheEntityWithHalfTheFittingFactor) {
  auto* quest = new CCountingQuest;
  quest->SetName("harbour");
  OpenWindow(quest);
  // Position, then width and height. 400 × 300 has the 4:3 shape of the 1024 × 768 screen, so
  // either side gives the same fitting factor, 2.56.
  const TZoomRect entity{100, 200, 400, 300};
  auto* window = new CViewSwitcher(quest, "cellar", &entity);

  EXPECT_EQ(quest->GetRequestedView(), "cellar");
  EXPECT_EQ(quest->GetParent(), nullptr);  // suspended, still listed
  EXPECT_EQ(TopLevelWindows().size(), 2u);
  EXPECT_TRUE(GetSwitchingFlag());
  EXPECT_EQ(window->GetAnimator().GetCurrentAnimationName(), "start");
  // 1024 / 400 × 0.5 = 1.28; the centre (300, 350) ends at the screen centre.
  const auto scale = FloatKeys(*window, "start", "scale");
  ASSERT_GE(scale.size(), 2u);
  EXPECT_FLOAT_EQ(scale.front().val, 1.0f);
  EXPECT_FLOAT_EQ(scale.back().val, 1.28f);
  const auto pos = VectorKeys(*window, "start", "pos");
  ASSERT_GE(pos.size(), 2u);
  EXPECT_EQ(pos.front().val, TVec2(512, 384));
  // The end is the screen centre plus the distance from the entity's centre to it, scaled: 512 +
  // (512 - 300) × 1.28 = 783.36, and for y 384 + (384 - 350) × 1.28 = 427.52.
  EXPECT_NEAR(pos.back().val.x, 783.36f, 1e-3);
  EXPECT_NEAR(pos.back().val.y, 427.52f, 1e-3);

  RunSwitch();
  // The quest gets its parent back only through the switch, and is entered once, not once for each
  // half of it.
  EXPECT_EQ(quest->GetParent(), GetWindowManager());
  EXPECT_EQ(quest->EnterCount(), 1);
}

TEST_F(QuestSwitches, ViewSwitchWithoutEntityCrossFadesQuickly) {
  // The width is 0 and the height is not, so this rectangle takes the same path as no rectangle at
  // all: 1024 / width would have no finite value.
  const TZoomRect flat{100, 200, 0, 50};
  // The cast gives both elements one type. A plain nullptr next to &flat would leave the element
  // type of the list undeducible.
  for (const TZoomRect* zoom : {static_cast<const TZoomRect*>(nullptr), &flat}) {
    auto* quest = new CCountingQuest;
    quest->SetName("harbour");
    OpenWindow(quest);
    auto* window = new CViewSwitcher(quest, "attic", zoom);
    EXPECT_EQ(window->GetAnimator().GetCurrentAnimationName(), "switch");
    for (const char* animation : {"switch", "end"}) {
      // Key 1 is the second key, the moment the fade reaches its next value. Both halves must be
      // shortened, and the streamed name tells which one was not.
      const auto trans = FloatKeys(*window, animation, "trans");
      ASSERT_GE(trans.size(), 2u) << animation;
      EXPECT_FLOAT_EQ(trans[1].t, 0.25f) << animation;
    }
    // "start" is not played here. Its last scale stays at 1.5, where a zoom would have written a
    // computed factor such as 1.28.
    EXPECT_FLOAT_EQ(FloatKeys(*window, "start", "scale").back().val, 1.5f);  // untouched
    RunSwitch();
    EXPECT_EQ(quest->GetRequestedView(), "attic");
    // The next round opens another quest of the same name, so this one is closed first.
    CloseWindow(quest);
  }
}

// Only a zero width means no entity to zoom on: a flat entity still zooms, with the
// factor of its width (1024 / 50 × 0.5).
TEST_F(QuestSwitches, ViewSwitchZoomsOnAnEntityWithoutHeight) {
  auto* quest = new CCountingQuest;
  quest->SetName("harbour");
  OpenWindow(quest);
  // The width alone gives the factor: 1024 / 50 = 20.48, halved to 10.24. The zero height must
  // neither stop the zoom nor enter a division.
  const TZoomRect line{100, 200, 50, 0};
  auto* window = new CViewSwitcher(quest, "cellar", &line);
  EXPECT_EQ(window->GetAnimator().GetCurrentAnimationName(), "start");
  const auto scale = FloatKeys(*window, "start", "scale");
  ASSERT_GE(scale.size(), 2u);
  EXPECT_FLOAT_EQ(scale.back().val, 10.24f);
  RunSwitch();
  EXPECT_EQ(quest->EnterCount(), 1);
}

TEST_F(QuestSwitches, IntoACookingDayWithoutCursorRefillingOrders) {
  // A day of two guests for one dish, and the kitchen's ambience in the sound lists.
  tree_.Write("assets/levels/soup/orders.xml",
              "<FILTER><ORD type=\"soup\"/></FILTER><ORDER name=\"soup\" icon=\"soup\"><INGR type=\"leek\"/></ORDER>");
  tree_.Write("assets/sounds/main.xml",
              "<ENVIRONMENT_LIST name=\"food_preare\" period=\"0\" duration=\"0\"></ENVIRONMENT_LIST>");
  CreateMusicPlayer();
  // A local object shuts the player down however the test body is left. The reference taken below
  // is valid until then.
  struct MusicOff {
    ~MusicOff() { ShutdownMusicPlayer(); }
  } musicOff;
  CMusicPlayer& music = *GetMusicPlayer();
  auto* quest = new CQuest;
  quest->SetName("harbour");
  auto* game = new CGame;
  game->GetPanel().LoadLevelOrders("soup");
  game->StartLevel(0, 0, 150, 2);
  // Only the quest is opened. The game gets the window manager as its parent through the switch,
  // which the end of the test checks.
  OpenWindow(quest);
  // A known cursor has to be set before the switcher is built, or its hiding and its return could
  // not be told apart from having had none.
  LoadCursor("effects/switcher.xml", "default");
  auto* window = new CToGameSwitcher(quest, game);
  // Orders waiting in the queue or taken into cells: one refill makes two.
  auto ordersOfTheDay = [game] {
    size_t orders = game->GetOrderManager().GetQueue().size();
    for (const auto& cell : game->GetOrderManager().GetCells()) orders += cell->order ? 1 : 0;
    return orders;
  };

  for (const char* animation : {"start", "end"}) {
    EXPECT_FLOAT_EQ(FloatKeys(*window, animation, "trans")[1].t, 0.5f) << animation;
  }
  EXPECT_EQ(GetCursor(), "none");
  TInputEvent move;
  move.type = TInputEvent::MouseMove;
  move.x = 300;
  move.y = 200;
  // A mouse move in the middle of the switch must not bring the cursor back.
  DispatchInput(move, GetWindowManager());
  EXPECT_EQ(GetCursor(), "none");
  EXPECT_EQ(ordersOfTheDay(), 0u);

  // The orders are refilled when "start" ends, before the day's picture is taken.
  while (window->GetAnimator().GetCurrentAnimationName() == "start") GetWindowManager()->Update(0.05f);
  EXPECT_EQ(ordersOfTheDay(), 2u);
  // The ambience comes later than the orders: with "start" over, no environment is playing yet.
  EXPECT_EQ(music.CurrentEnvironment(), nullptr);

  RunSwitch();
  EXPECT_EQ(GetCursor(), "default");
  EXPECT_EQ(music.CurrentEnvironment(), music.FindEnvironmentList("food_preare"));
  // Without this check the line above would also pass if the list were not found, since null
  // equals null.
  EXPECT_NE(music.CurrentEnvironment(), nullptr);
  EXPECT_EQ(game->GetParent(), GetWindowManager());
  // Still two, so the second half of the switch does not refill the orders again.
  EXPECT_EQ(ordersOfTheDay(), 2u);
  delete quest;  // handed back by the switch
}

TEST_F(QuestSwitches, OpenViewZoomsOntoTheEntityForABaseViewAndFramesAChildView) {
  for (const char* file : {"effects/view_back.xml", "effects/hint_button_q_skip.xml"}) {
    tree_.Write(std::string("assets/") + file,
                testing_support::ReadFile(testing_support::SourceDir() / "assets" / file));
  }
  tree_.Write("assets/quests/quest_harbour/deck/layers.xml", R"(<LAYER tex="hatch" x="0" y="0" w="1" h="1"/>)");
  tree_.Write("assets/quests/quest_harbour/harbour.xml", R"(<QUEST>
  <VIEW name="deck" type="base"><ENTITY id="hatch"><MODEL master="deck" tex_name="hatch" textured="false" x="100" y="200" w="400" h="300"/></ENTITY></VIEW>
  <VIEW name="cellar" type="base"/>
  <VIEW name="chest" type="child"/>
</QUEST>)");
  auto* quest = new CCountingQuest;
  quest->LoadQuest("harbour");
  OpenWindow(quest);

  quest->OpenView("chest", "");  // a child view: in the frame, no switch
  EXPECT_EQ(quest->GetChildView(), quest->GetView("chest"));
  EXPECT_FALSE(GetSwitchingFlag());

  // The hatch stands in the deck view, not in the cellar that is being opened, so the entity
  // cannot be looked up in the target view alone.
  quest->OpenView("cellar", "hatch");
  EXPECT_EQ(quest->GetChildView(), nullptr);  // the frame closed at once
  EXPECT_EQ(quest->GetViewBack()->GetParent(), nullptr);
  // The current view changes at once, while the switch is still running.
  EXPECT_EQ(quest->GetCurrentView(), quest->GetView("cellar"));
  ASSERT_TRUE(GetSwitchingFlag());
  TWindow* window = TopLevelWindows().back();
  EXPECT_EQ(window->GetAnimator().GetCurrentAnimationName(), "start");
  EXPECT_FLOAT_EQ(FloatKeys(*window, "start", "scale").back().val, 1.28f);  // 1024 / 400 × 0.5
  RunSwitch();
  // The count is one after both openings, so the child view in its frame did not count as an
  // entry.
  EXPECT_EQ(quest->EnterCount(), 1);

  quest->OpenView("deck", "nothing_here");  // no such entity: no zoom
  EXPECT_EQ(TopLevelWindows().back()->GetAnimator().GetCurrentAnimationName(), "switch");
  RunSwitch();
  EXPECT_EQ(quest->GetCurrentView(), quest->GetView("deck"));
  CloseWindow(quest);
}
