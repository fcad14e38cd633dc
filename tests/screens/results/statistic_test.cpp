// The day's results card: the count-up, the hat animation, the fanfare and the music
// that waits for it.

#include <gtest/gtest.h>

#include <memory>

#include "anim/core/animation.h"
#include "engine/sound/music_player.h"
#include "game/screens/dialogs/popup.h"
#include "game/screens/results/statistic.h"
#include "game/world/effects/expert_complete_effect.h"
#include "platform/audio/audio.h"
#include "tests/screens/results/stats_dialog_fixture.h"
#include "tests/support/audio_probe.h"
#include "ui/window_helpers.h"

namespace {

// The null fader leaves the card outside any window, so the unique_ptr is its one owner, and
// resetting it is how a test makes the card go.
std::unique_ptr<CStatistic> NewCard(int32_t earned, int32_t goal, bool passed, bool golden) {
  TDayResults results;
  results.money = earned;
  results.goal = goal;
  results.passed = passed;
  results.golden = golden;
  return std::unique_ptr<CStatistic>(MakeDayResultsCard(nullptr, "joe", results));
}

}  // namespace

TEST_F(StatsDialogTest, TheMoneyCountsUpInAboutASecondAndEndsOnTheClosingCoin) {
  {
    SCOPED_TRACE("nothing earned");
    auto card = NewCard(0, 100, false, false);
    // Read before the first Update: building the card already sets the coin loop, even with
    // nothing earned, and it drops to 0 when the count is over.
    EXPECT_EQ(FloatOf(card->GetAnimator(), "coin_loop_snd.state"), 4.0f);
    // With a sum of 0 there is nothing to count, so one step of 0.02 seconds ends it and sets the
    // closing coin.
    card->Update(0.02f);
    EXPECT_EQ(TextOf(card->GetAnimator(), "2money___"), "<b>$0</b>");
    EXPECT_FALSE(card->IsCounting());
    EXPECT_EQ(FloatOf(card->GetAnimator(), "coin_loop_snd.state"), 0.0f);
    EXPECT_EQ(FloatOf(card->GetAnimator(), "coin_end_snd.state"), 1.0f);
  }
  {
    SCOPED_TRACE("250 earned");
    auto card = NewCard(250, 100, true, false);
    // The goal stands in full before any Update; only the earned money counts up.
    EXPECT_EQ(TextOf(card->GetAnimator(), "2exp___"), "<b>$100</b>");
    // The count is even over one second: half a second of 250 shows 125, and the second half
    // reaches exactly 250. Until then the closing coin has to stay at 0.
    card->Update(0.5f);
    EXPECT_EQ(TextOf(card->GetAnimator(), "2money___"), "<b>$125</b>");
    EXPECT_TRUE(card->IsCounting());
    EXPECT_EQ(FloatOf(card->GetAnimator(), "coin_end_snd.state"), 0.0f);
    card->Update(0.5f);
    EXPECT_EQ(TextOf(card->GetAnimator(), "2money___"), "<b>$250</b>");
    EXPECT_FALSE(card->IsCounting());
    EXPECT_EQ(FloatOf(card->GetAnimator(), "coin_end_snd.state"), 1.0f);
  }
}

TEST(ResultsHatAnimation, FollowsTheGoalTheGoldenHatAndTheHats) {
  struct Case {
    bool passed, golden;
    int32_t hats;
    const char* animation;
  };
  // A missed goal gives "kolpak" whatever the other two values are. A passed day without the
  // golden hat uses the hats plus one, so 2 gives "kolpak_expert_3", and from 5 on there is no
  // animation. A golden day shows its hat with 1 and with 5 hats, while 0 and 6, just outside,
  // show none.
  const Case cases[] = {
      {false, false, 0, "kolpak"},         {false, true, 3, "kolpak"},
      {true, false, 0, "kolpak_expert_1"}, {true, false, 2, "kolpak_expert_3"},
      {true, false, 4, "kolpak_expert_5"}, {true, false, 5, ""},
      {true, false, 6, ""},                {true, true, 0, ""},
      {true, true, 1, "kolpak_expert_simple"}, {true, true, 5, "kolpak_expert_simple"},
      {true, true, 6, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResultsHatAnimation(c.passed, c.golden, c.hats), c.animation)
        << c.passed << " " << c.golden << " " << c.hats;
  }
}

TEST_F(StatsDialogTest, TheCardShowsTheScoresAndAGoldenDayLightsItsHat) {
  // The scores go into the record before the card is made, because the handles below are read
  // without a single Update.
  Own("joe", 4, 4, 3, 3, 0);
  auto card = NewCard(300, 200, true, true);
  CAnimator& look = card->GetAnimator();
  // The first 4 of the 6 places read 1 and the other two 0. FloatOf gives -1 for a handle it can't
  // find, so a missing place fails here instead of passing for an empty one.
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(FloatOf(look, "star_" + std::to_string(i) + ".trans"), i <= 4 ? 1.0f : 0.0f) << i;
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(FloatOf(look, "shapka_" + std::to_string(i) + ".trans"), i <= 3 ? 1.0f : 0.0f) << i;
  EXPECT_EQ(look.GetCurrentAnimationName(), "kolpak_expert_simple");
  EXPECT_EQ(TextOf(look, "rating___"), "<b>" + Localize("joe_rating") + "</b>");
  EXPECT_EQ(TextOf(look, "money"), "<b>" + Localize("money_earned") + "</b>");
}

TEST_F(StatsDialogTest, TheFanfareFollowsTheGoalAndTheMusicWaitsForIt) {
  CMusicPlayer* music = GetMusicPlayer();
  ASSERT_NE(music, nullptr);
  music->LoadSoundConfig();
  music->PlayMusic("mainmenu");
  music->PlayEnvironment("city");
  // Both tracks must exist, and the music must sound, before a card is made: otherwise the silence
  // checked later would prove nothing, and the pointers used below could be null.
  ASSERT_NE(music->CurrentMusic(), nullptr);
  ASSERT_NE(music->CurrentEnvironment(), nullptr);
  ASSERT_TRUE(music->CurrentMusic()->IsSounding());
  CExpertCompleteEffect celebration(PopupTexturePool());

  auto missed = NewCard(10, 100, false, false);
  ASSERT_NE(missed->Fanfare(), nullptr);
  // Mind the sound names: the missed day plays goal_reached, and the passed day further down plays
  // goal_reached_expert.
  EXPECT_EQ(missed->Fanfare()->Get()->GetName(), "assets/sounds/goal_reached.ogg");
  EXPECT_EQ(missed->GetAnimator().GetCurrentAnimationName(), "kolpak");
  EXPECT_FALSE(celebration.IsVisible()) << "the goal-reached sparks stop drawing";
  // Nothing has ended this fanfare, so the music can only be back because the card went. It also
  // has to sound again before the second card silences it.
  missed.reset();
  EXPECT_TRUE(music->CurrentMusic()->IsSounding()) << "the music comes back when the card goes";

  auto passed = NewCard(150, 100, true, false);
  EXPECT_EQ(passed->Fanfare()->Get()->GetName(), "assets/sounds/goal_reached_expert.ogg");
  EXPECT_TRUE(passed->Fanfare()->IsPlaying());
  EXPECT_FALSE(music->CurrentMusic()->IsSounding());
  EXPECT_FALSE(music->CurrentEnvironment()->IsSounding());
  // Reports the end by hand, without mixing the fanfare through. The card is still alive, so it is
  // the end of the fanfare that brings the music back, not the card's going.
  passed->Fanfare()->NotifyEnd();
  EXPECT_TRUE(music->CurrentMusic()->IsSounding()) << "the music comes back when the fanfare ends";
  EXPECT_TRUE(music->CurrentEnvironment()->IsSounding());
}

// The card is placed in the day's fader, whose hide its "ok" asks for, and centred over
// the table (left of the cook panel) before it gets the day's figures; it gives no
// result name, so that the day ends when the fader closes.
TEST_F(StatsDialogTest, TheCardSitsInTheDaysFaderAndItsOkHidesIt) {
  TDayResults results;
  results.money = 40;
  results.goal = 100;
  auto* fader = new TWindowFader("effects/window_level_complete.xml", "effects/fade.xml");
  CStatistic* card = MakeDayResultsCard(fader, "joe", results);
  EXPECT_EQ(fader->FindWindow("popup"), card);
  const TRect placed = card->GetRect();
  // The card is centred in a space 794 wide and 768 high. A card of 560 by 400 would land at 117,
  // 184.
  EXPECT_EQ(placed.left, (794 - (placed.right - placed.left)) / 2);
  EXPECT_EQ(placed.top, (768 - (placed.bottom - placed.top)) / 2);
  EXPECT_EQ(card->GetFader(), fader);
  EXPECT_EQ(GetActivePopupId(fader), "");
  fader->Show();
  // The card must have flown in and become the fader's child before its absolute rectangle is good
  // for aiming a click.
  Settle();
  ASSERT_EQ(card->GetParent(), fader);
  const TRect rect = card->GetAbsRect();
  Click(rect.left + 289 + 20, rect.top + 335 + 10);
  // The click only asks for the hide; the fader still exists, and CloseWindow ends it.
  EXPECT_TRUE(fader->IsHideRequested());
  CloseWindow(fader);
}

// An early "ok" closes the card, not the fanfare: it plays to its end, and its stream
// is freed then.
TEST_F(StatsDialogTest, TheFanfarePlaysOutWhenTheCardGoesFirst) {
  CMusicPlayer* music = GetMusicPlayer();
  ASSERT_NE(music, nullptr);
  auto card = NewCard(150, 100, true, false);
  ASSERT_NE(card->Fanfare(), nullptr);
  // The sound and the length are taken while the card lives, since they are reached through it.
  // The sound itself outlasts the card and still lists the playing handle.
  TSound* fanfare = card->Fanfare()->Get();
  const double length = card->Fanfare()->GetLength();
  ASSERT_GT(length, 0.0);
  card.reset();
  ASSERT_EQ(fanfare->Handles().size(), 1u);
  EXPECT_TRUE((*fanfare->Handles().begin())->IsPlaying());

  // The extra 0.2 seconds put the fanfare's end inside the mixed stretch. Mixing alone is not
  // enough: the stream is checked only after the end events are delivered.
  testing_support::MixSeconds(length + 0.2);
  AudioDeliverEndEvents();
  EXPECT_TRUE(fanfare->Handles().empty()) << "the ended fanfare's stream is freed";
}

// The card, the financial report and the statistics panel call each restaurant by the
// name its plate on the city map shows.
TEST_F(StatsDialogTest, EveryCardNamesTheRestaurantAsTheMapDoes) {
  for (const std::string restaurant : {"joe", "western"}) {
    SCOPED_TRACE(restaurant);
    std::string plate = Localize("map_label_" + restaurant);
    // Takes out every bold tag, so "<b>Name</b>" becomes "Name"; the search starts over after each
    // erase, until none is left.
    for (const std::string tag : {"<b>", "</b>"})
      for (size_t at = plate.find(tag); at != std::string::npos; at = plate.find(tag)) plate.erase(at, tag.size());
    // An empty plate would match the start of every rating title, and the next check would pass
    // for nothing.
    ASSERT_FALSE(plate.empty());
    // Searching back from position 0 can match only at the very start: the title must begin with
    // the name and may go on after it, while the other two texts must equal it.
    EXPECT_EQ(Localize(restaurant + "_rating").rfind(plate, 0), 0u) << Localize(restaurant + "_rating");
    EXPECT_EQ(Localize("report_" + restaurant + "_name"), plate);
    EXPECT_EQ(Localize(restaurant + "_stats"), plate);
  }
}
