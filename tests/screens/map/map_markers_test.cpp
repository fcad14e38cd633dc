// Location markers: purchase prices, hit areas, states from the progress, and the days
// of a restaurant.

#include <gtest/gtest.h>

#include "anim/models/text_model.h"
#include "game/screens/map/level_panel.h"
#include "game/screens/map/level_tile.h"
#include "tests/screens/map/world_map_fixture.h"

namespace map_test {
namespace {

TEST_F(WorldMapTest, WesternsFirstPriceFollowsTheMoneyAndIsKept) {
  WriteMap(Marker("LOCATION", "western", "joe", "active=\"false\""));
  struct Case {
    float money;
    const char* price;
  };
  for (const Case& c : {Case{1050.0f, "400"}, Case{5000.0f, "4400"}}) {
    settings_.SetUserString("west_price_set", "");
    Build();
    map_->SetValue("western", "sale", "true");
    progress_->mMoney = c.money;
    EXPECT_TRUE(Find("western")->OnMouseDown(TPoint(104, 204)));
    EXPECT_EQ(Find("western")->GetValue("price"), c.price) << c.money;
    EXPECT_EQ(settings_.GetUserString("western_price", ""), c.price);
    // Later clicks keep it, whatever the money.
    progress_->mMoney = 90000.0f;
    Find("western")->Update(0.0f);
    for (TWindow* window : std::vector<TWindow*>(TopLevelWindows())) CloseWindow(window);
    map_->RemoveChild(map_->FindChild("fader"));
    Find("western")->OnMouseDown(TPoint(104, 204));
    EXPECT_EQ(Find("western")->GetValue("price"), c.price);
  }
}

TEST_F(WorldMapTest, PricesFollowMoneyAndRatingBelowNothingTooAndOnlyRiseOnceSet) {
  Assets().Write("assets/maps/paris/map.xml", "<MAP>" + Marker("LOCATION", "boncafe", "joe") + "</MAP>");
  Assets().Write("assets/maps/paris/batch.xml", "<BATCH/>");
  progress_->SetRestaurantState("joe", 1);
  progress_->mCScores["joe"].value = 3;     // fraction 0.5
  progress_->mBScores["joe"].value = 2.5f;  // factor 0.5
  ASSERT_FLOAT_EQ(progress_->GetAverageRating(), 0.5f);
  progress_->mMoney = 500.0f;
  Build("paris");
  map_->SetPrices();
  EXPECT_EQ(Find("boncafe")->GetValue("price"), "-700");
  EXPECT_EQ(settings_.GetUserString("paris_price_set", ""), "1");

  progress_->mMoney = 5000.0f;
  map_->SetPrices();
  EXPECT_EQ(Find("boncafe")->GetValue("price"), "3800");
  progress_->mMoney = 2000.0f;
  map_->SetPrices();
  EXPECT_EQ(Find("boncafe")->GetValue("price"), "3800");  // a lower price is ignored
}

TEST_F(WorldMapTest, BrooklinAtStageZeroComputesPricesWithoutMarkingThemSet) {
  WriteMap(Marker("LOCATION", "joe", "joe"));
  Build();
  map_->SetPrices();
  EXPECT_EQ(settings_.GetUserString("brooklin_price_set", ""), "");
  settings_.SetUserString(settings_.GetCurrentUser() + "_game_mode", "");
  settings_.SetString(settings_.GetCurrentUser() + "_game_mode", "timed", "default");
  settings_.SetUserInt("brooklin_stage", 1);
  Build();
  map_->SetPrices();  // nothing in the timed game
  EXPECT_EQ(settings_.GetUserString("brooklin_price_set", ""), "");
}

TEST_F(WorldMapTest, MarkersAreHitInsideTheirPictureOnOpaquePixelsOnly) {
  WriteMap(Marker("LOCATION", "joe", "joe") + Marker("QUEST", "uncle", "uncle"));
  Build();
  CBaseLocation* joe = Find("joe");
  struct Case {
    int x, y;
    bool hit;
  };
  // joe: 16 × 16 at (100, 200), its right half transparent.
  for (const Case& c : {Case{100, 200, true}, Case{107, 216, true}, Case{99, 200, false}, Case{100, 217, false},
                        Case{112, 205, false}}) {
    EXPECT_EQ(joe->HitTest(TPoint(c.x, c.y)), c.hit) << c.x << "," << c.y;
  }
  CBaseLocation* uncle = Find("uncle");
  EXPECT_TRUE(uncle->HitTest(TPoint(316, 216)));  // the far corner counts
  EXPECT_FALSE(uncle->HitTest(TPoint(317, 216)));
}

TEST_F(WorldMapTest, StatesComeFromTheProgressOnceStored) {
  WriteMap(
      Marker("LOCATION", "joe", "joe", "active=\"true\"") + Marker("LOCATION", "western", "joe", "active=\"true\"") +
      Marker("LOCATION", "nowhere", "joe", "active=\"true\"") + Marker("QUEST", "uncle", "uncle", "active=\"false\"") +
      Marker("LOCATION", "boncafe", "joe", "active=\"true\""));
  progress_->mStates["western"] = 0;
  progress_->mStates["boncafe"] = -3;
  Build();
  EXPECT_EQ(Find("joe")->GetState(), 1);      // never stored: the attribute
  EXPECT_EQ(Find("western")->GetState(), 0);  // stored: the progress wins
  EXPECT_EQ(Find("boncafe")->GetState(), -3);  // any stored state but -1, an inert marker
  EXPECT_EQ(Find("nowhere")->GetState(), 0);  // no restaurant of the chain
  EXPECT_EQ(progress_->mStates.count("nowhere"), 0u);
  EXPECT_EQ(Find("uncle")->GetState(), 0);
  EXPECT_EQ(progress_->mStates.count("uncle"), 0u);

  // "state", then "sale" true and false.
  map_->SetValue("western", "sale", "true");
  EXPECT_EQ(Find("western")->GetState(), 2);
  EXPECT_EQ(progress_->GetRestaurantState("western"), 2);
  map_->SetValue("western", "sale", "false");
  EXPECT_EQ(Find("western")->GetState(), 1);
  map_->SetValue("western", "state", "off");
  EXPECT_EQ(progress_->GetRestaurantState("western"), 0);
  EXPECT_EQ(map_->GetValue("western", "state"), "off");
  EXPECT_EQ(map_->GetValue("missing", "state"), "");
}

// A marker's values live as long as its map. What outlives it is the progress state and
// the stored price, from which the next map's markers are rebuilt.
TEST_F(WorldMapTest, AMarkersValuesLiveWithItsMapAndTheProgressRebuildsTheNext) {
  WriteMap(Marker("LOCATION", "joe", "joe", "active=\"true\"") + Marker("LOCATION", "western", "joe"));
  Build();
  map_->SetValue("joe", "note", "seen");
  map_->SetValue("western", "price", "900");
  map_->SetValue("western", "sale", "true");
  map_->Update(0);
  map_->SaveState();
  Build();
  EXPECT_EQ(map_->GetValue("joe", "note"), "");
  EXPECT_EQ(Find("western")->GetState(), 2);
  EXPECT_EQ(map_->GetValue("western", "price"), "900");
  EXPECT_EQ(map_->GetValue("western", "sale"), "true");
  EXPECT_EQ(settings_.GetUserString(map_->GetMapName() + "_joe_values", ""), "");  // nothing of it in the save
}

// Mends: a tile showed 0 money after a restart instead of what was saved.
TEST_F(WorldMapTest, ARestaurantsDaysShareOneGamePerLevelAndKeepTheirSavedStates) {
  WriteMap(Marker("LOCATION", "joe", "joe", "active=\"true\"",
                  R"(<SUBLEVEL id="d1" level="lv" goal="100" people="5"/>
                     <SUBLEVEL id="d2" level="lv" goal="150" people="6"/>
                     <SUBLEVEL id="d3" goal="200" people="7"/>)"));
  Assets().Write("assets/levels/lv/level.xml", "<LEVEL/>");
  settings_.SetUserInt("d1_state", 2);
  settings_.SetUserInt("d1_money", 120);
  settings_.SetUserInt("d2_state", -1);
  settings_.SetUserString("joe_selection", "d1");
  Build();
  auto* joe = CastByTag<CLocation>(Find("joe"));
  ASSERT_NE(joe->GetLevelPanel(), nullptr);
  const auto& tiles = joe->GetLevelPanel()->Tiles();
  ASSERT_EQ(tiles.size(), 3u);
  EXPECT_EQ(joe->Games().size(), 1u);
  EXPECT_EQ(tiles[0]->GetGame(), tiles[1]->GetGame());
  EXPECT_EQ(tiles[2]->GetGame(), nullptr);
  EXPECT_EQ(tiles[0]->GetState(), 2);
  EXPECT_EQ(tiles[0]->GetMoney(), 120);
  // The tile shows the saved money, as the player left it.
  auto* shown = CastByTag<CText>(tiles[0]->GetAnimator().GetModel("money"));
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->GetText(), "120/100");
  EXPECT_EQ(tiles[1]->GetState(), 0);  // a saved -1 is locked
  EXPECT_EQ(joe->GetLevelPanel()->GetSelected(), tiles[0]);
  EXPECT_EQ(map_->IsCompleted("joe"), "false");
  EXPECT_EQ(map_->IsCompleted("uncle"), "false");

  // Reopening builds a new build window and its tiles over the same cooking days.
  CGame* game = joe->Games().front();
  joe->Reopen();
  ASSERT_EQ(joe->Games().size(), 1u);
  EXPECT_EQ(joe->Games().front(), game);
  EXPECT_NE(joe->GetTarget(), nullptr);
  ASSERT_EQ(joe->GetLevelPanel()->Tiles().size(), 3u);
  EXPECT_EQ(joe->GetLevelPanel()->Tiles()[0]->GetGame(), game);
}

}  // namespace
}  // namespace map_test
