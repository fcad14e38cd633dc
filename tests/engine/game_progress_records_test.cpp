// A restaurant's score and build records as the build mode, the cooking day and the
// reports read and change them.

#include <gtest/gtest.h>

#include <string>

#include "engine/settings/game_progress.h"
#include "engine/settings/settings.h"
#include "tests/engine/settings_fixture.h"
#include "tests/support/test_support.h"

namespace {

// Every test starts with a record for "joe" alone, so a name such as "nowhere" shows what happens
// without one. The tests write the public maps directly to set a situation up and then call the
// methods that read it.
class GameProgressRecords : public ::testing::Test {
 protected:
  void SetUp() override {
    progress = TGameProgress::Create(settings);
    progress->mBuildInfo["joe"].price_min = 20;
    progress->mBuildInfo["joe"].price_max = 50;
    // The third argument is the maximum: 6 for stars and 5 for hats. Together they make the 11
    // that order prices divide by.
    progress->mCScores["joe"] = TScoreRecord(0, 0, 6);
    progress->mBScores["joe"] = TScoreRecord(0, 0, 5);
  }
  void TearDown() override {
    // The completion test installs a query that captures its own local variables by reference.
    // They are gone once its body ends, so the query has to be cleared before anything can call it
    // again.
    SetRestaurantCompletedQuery(nullptr);
    // The last test has already dropped the record when this runs, so a second drop in a row has
    // to be harmless.
    TGameProgress::Drop();
  }

  // The folder is declared first, so it exists before the settings are built and outlives them.
  SettingsFolder folder;
  TSettings settings;
  TGameProgress* progress = nullptr;
};

// The price is the lowest price plus (stars + hats) / 11 of the range, rounded down to a multiple
// of 5. Each score is first cut to a whole number and held between 0 and its maximum.
TEST_F(GameProgressRecords, TheOrderPriceGrowsInFivesWithWholeStarsAndHats) {
  struct Case {
    float stars, hats;
    int price;
  } cases[] = {
      {0, 0, 20},    // the lowest price
      {3, 2, 30},    // 20 + 5/11 × 30 = 33.6, down to a multiple of 5
      {2.9f, 0, 25}, // 2.9 stars count as 2
      {6, 5, 50},    // every star and hat: the highest price
      {6, 9, 50},    // hats beyond five add nothing
      {40, 40, 50},  // nor do stars beyond six
      {-3, -1, 20},  // nor do negative scores take anything away
  };
  for (const Case& c : cases) {
    progress->mCScores["joe"].value = c.stars;
    progress->mBScores["joe"].value = c.hats;
    EXPECT_EQ(progress->GetOrderPrice("joe"), c.price) << c.stars << " stars, " << c.hats << " hats";
  }
  // Without a build record there is no lowest price to fall back on, so the answer is 0.
  EXPECT_EQ(progress->GetOrderPrice("nowhere"), 0);
}

TEST_F(GameProgressRecords, ABadPriceRangeNeverGivesANegativePriceAndIsLogged) {
  struct Case {
    int low, high;
    float stars;
    int price;
  } cases[] = {
      {50, 20, 3, 40},   // swapped bounds: 50 − 3/11 × 30 = 41.8, down to fives
      {-40, -10, 6, 0},  // a range below zero gives nothing
      {-20, 40, 0, 0},   // a negative lower bound starts at zero
      {22, 50, 6, 35},   // 22 + 6/11 × 28 = 37.3, down to fives
  };
  for (const Case& c : cases) {
    progress->mBuildInfo["joe"].price_min = c.low;
    progress->mBuildInfo["joe"].price_max = c.high;
    progress->mCScores["joe"].value = c.stars;
    progress->mBScores["joe"].value = 0;
    EXPECT_EQ(progress->GetOrderPrice("joe"), c.price) << c.low << ".." << c.high;
  }
  // Capturing starts after the table, so the messages checked below come from the two calls that
  // follow.
  testing_support::LogCapture log;
  progress->mBuildInfo["joe"].price_min = -40;
  progress->mBuildInfo["joe"].price_max = -10;
  // The hats are still 0 from the last pass of the loop, and the second expected message shows
  // them as the 0 after the 6.
  progress->mCScores["joe"].value = 6;
  progress->GetOrderPrice("joe");
  progress->GetOrderPrice("nowhere");
  EXPECT_TRUE(log.Contains("GetOrderPrice(str name)->if(price_min<=0 || price_max<=0) : -40 -10"));
  EXPECT_TRUE(log.Contains("GetOrderPrice(str name)->if(order_price<=0) : -40 6 0 -10 -40"));
  EXPECT_TRUE(log.Contains("GetOrderPrice(str name)->if(mBuildInfo.find(name)==mBuildInfo.end()),nowhere"));
}

TEST_F(GameProgressRecords, StarsStopAtTheirMaximumHatsDoNotAndAnUnknownRestaurantReadsZero) {
  progress->mCScores["joe"].value = 5.5f;
  progress->AddCScoreStep("joe");
  EXPECT_FLOAT_EQ(progress->GetCScore("joe"), 6.0f);
  // The first step could reach 6 by plain addition from 5.5. This one starts at the maximum, so
  // only a cap keeps the value there.
  progress->AddCScoreStep("joe");
  EXPECT_FLOAT_EQ(progress->GetCScore("joe"), 6.0f);
  EXPECT_FLOAT_EQ(progress->GetCScoreFraction("joe"), 1.0f);
  progress->mBScores["joe"].value = 5.0f;
  // Hats go from 5 to 6, past the record's maximum of 5. The price calculation limits them for
  // itself.
  progress->AddBScore("joe");
  EXPECT_FLOAT_EQ(progress->GetBScore("joe"), 6.0f);

  progress->AddCScoreStep("nowhere");
  progress->AddBScore("nowhere");
  progress->KeepLastScores("nowhere");
  // Indexing a map with an unknown name would add an empty record. The check uses count, which
  // adds nothing, to show that the three calls above left the maps alone.
  EXPECT_EQ(progress->mCScores.count("nowhere"), 0u);
  EXPECT_EQ(progress->mBScores.count("nowhere"), 0u);
  // The fraction matters most here: dividing a zero score by a zero maximum would give NaN, which
  // fails this comparison.
  for (float value : {progress->GetCScore("nowhere"), progress->GetCScoreStep("nowhere"),
                      progress->GetCScoreMax("nowhere"), progress->GetCScoreFraction("nowhere"),
                      progress->GetBScore("nowhere"), progress->GetLastCScore("nowhere"),
                      progress->GetLastBScore("nowhere")})
    EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_EQ(progress->GetDailyMoney("nowhere"), 0);
  EXPECT_EQ(progress->GetDeposit("nowhere"), 0);
  EXPECT_EQ(progress->GetDailyMax("nowhere"), 0);
}

TEST_F(GameProgressRecords, TheReportKeepsTheScoresAsLastAndEmptiesEveryDeposit) {
  progress->mCScores["joe"].value = 3;
  progress->mBScores["joe"].value = 2;
  progress->mBuildInfo["joe"].deposit = 420;
  // Indexing creates this second record, so the reset is seen to reach more than the restaurant
  // being reported.
  progress->mBuildInfo["western"].deposit = 80;
  progress->KeepLastScores("joe");
  progress->ResetDeposits();
  EXPECT_FLOAT_EQ(progress->GetLastCScore("joe"), 3.0f);
  EXPECT_FLOAT_EQ(progress->GetLastBScore("joe"), 2.0f);
  EXPECT_EQ(progress->GetDeposit("joe"), 0);
  EXPECT_EQ(progress->GetDeposit("western"), 0);
}

// A "no" is not remembered, so the next call asks again. A "yes" is stored in the build record and
// answers later calls without the query, which is why the count stays at 2 after three calls.
TEST_F(GameProgressRecords, CompletionAsksTheMapUntilItAnswersYesAndThenKeepsIt) {
  int asked = 0;
  bool mapSays = false;
  SetRestaurantCompletedQuery([&](const std::string& name) {
    ++asked;
    return name == "joe" && mapSays;
  });
  EXPECT_FALSE(progress->IsRestaurantCompleted("joe"));
  mapSays = true;
  EXPECT_TRUE(progress->IsRestaurantCompleted("joe"));
  EXPECT_TRUE(progress->mBuildInfo["joe"].completed);
  mapSays = false;
  EXPECT_TRUE(progress->IsRestaurantCompleted("joe"));
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(progress->IsRestaurantCompleted("nowhere"));  // no record: not asked
  EXPECT_EQ(asked, 2);
}

TEST_F(GameProgressRecords, ASecondGameReplacesTheFirstRecord) {
  // The fixture's pointer still refers to the replaced record, so the rest of the test uses only
  // the new one.
  TGameProgress* second = TGameProgress::Create(settings);
  EXPECT_EQ(GetGameProgress(), second);
  EXPECT_TRUE(second->mBuildInfo.empty());
  EXPECT_EQ(second->GetOrderPrice("joe"), 0);
  TGameProgress::Drop();
  EXPECT_EQ(GetGameProgress(), nullptr);
}

}  // namespace
