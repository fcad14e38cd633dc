// The table's planning on a small level of its own (Joe's pictures and dishes): seven
// coins, two tomatoes and a lettuce, every bonus kind, two salads on the table.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "game/level/orders/place_planning.h"
#include "tests/level/orders_day_fixture.h"
#include "tests/level/table_helpers.h"

namespace {

using namespace level_test;
namespace fs = std::filesystem;

const char* const kPlanLevel = R"(<?xml version="1.0"?>
<LEVEL>
  <INGR id="c1_dol" type="dol" tex="money1" x="10" y="640" level="3"/>
  <INGR id="c2_dol" type="dol" tex="money1" x="60" y="640" level="3"/>
  <INGR id="c3_money1" type="money1" tex="money1" x="110" y="640" level="3"/>
  <INGR id="c4_money1" type="money1" tex="money1" x="160" y="640" level="3"/>
  <INGR id="c5_money1" type="money1" tex="money1" x="210" y="640" level="3"/>
  <INGR id="c6_money2" type="money2" tex="money2" x="260" y="640" level="3"/>
  <INGR id="c7_money2" type="money2" tex="money2" x="310" y="640" level="3"/>
  <INGR id="tomato_a" type="tomato" tex="tomato" x="270" y="490" level="2"/>
  <INGR id="tomato_b" type="tomato" tex="tomato" x="330" y="490" level="2"/>
  <INGR id="lettuce" type="lettuce" tex="lettuce" x="270" y="566" level="2"/>
  <INGR id="cheese" type="cheese" tex="cheese" x="368" y="490" level="2"/>
  <INGR id="bread" type="bread" tex="bread" x="466" y="490" level="2"/>
  <INGR id="pen" type="pen" tex="magn" x="540" y="340" level="3"/>
  <INGR id="magn" type="magn" tex="magn" x="580" y="340" level="3"/>
  <INGR id="kompas" type="kompas" tex="kompas" x="620" y="420" level="3"/>
  <INGR id="prize" type="prize" tex="prize" x="620" y="340" level="3"/>
  <INGR id="candy" type="candy" tex="candy" x="700" y="340" level="3"/>
  <INGR id="spectacles" type="spectacles" tex="spectacles" x="660" y="500" level="3"/>
  <INGR id="salad_a" type="salad" tex="dish" x="120" y="460" level="2"/>
  <INGR id="salad_b" type="salad" tex="dish" x="180" y="460" level="2"/>
</LEVEL>
)";

class Planning : public OrdersDay {
 protected:
  static constexpr int kFirstSubLevel = 0, kSecondSubLevel = 1;

  void LinkAssets() override {
    const fs::path source = testing_support::SourceDir() / "assets";
    const fs::path assets = Assets().Root() / "assets";
    fs::create_directories(assets / "levels" / "plan");
    for (const auto& entry : fs::directory_iterator(source))
      if (entry.path().filename() != "levels") fs::create_directory_symlink(entry.path(), assets / entry.path().filename());
    fs::create_directory_symlink(source / "levels" / "joe", assets / "levels" / "joe");
    for (const char* file : {"batch.xml", "page0.png", "orders.xml"})
      fs::create_symlink(source / "levels" / "joe" / file, assets / "levels" / "plan" / file);
    Assets().Write("assets/levels/plan/level.xml", kPlanLevel);
  }
  void SetUp() override {
    OrdersDay::SetUp();
    if (IsSkipped()) return;
    game_->LoadLevel("plan", &host_);
  }
  // Visible places among the ids.
  std::vector<std::string> VisibleOf(std::initializer_list<const char*> ids) const {
    std::vector<std::string> shown;
    for (const char* id : ids)
      if (IsVisible(*game_, id)) shown.push_back(id);
    return shown;
  }
  static std::vector<std::string> Ids(const std::vector<CPlace*>& places) {
    std::vector<std::string> ids;
    for (const CPlace* place : places) ids.push_back(place->GetId());
    return ids;
  }
  std::vector<std::string> Coins() const {
    return VisibleOf({"c1_dol", "c2_dol", "c3_money1", "c4_money1", "c5_money1", "c6_money2", "c7_money2"});
  }
  std::vector<std::string> Bonuses() const {
    return VisibleOf({"pen", "magn", "kompas", "prize", "candy", "spectacles"});
  }
};

TEST_F(Planning, AtMostFiveCoinsOnTheFirstSubLevelTwoOnOthersTheLeastUsedFirst) {
  using V = std::vector<std::string>;
  game_->StartLevel(kFirstSubLevel, 0, 150, 3);  // every coin spawned, then planned
  EXPECT_EQ(Coins(), (V{"c1_dol", "c2_dol", "c3_money1", "c4_money1", "c5_money1"}));

  game_->StartLevel(kSecondSubLevel, 0, 150, 3);
  EXPECT_EQ(Coins(), (V{"c1_dol", "c2_dol"}));

  // A coin taken is used: its place never comes back. Only coins on the table are seen,
  // so every unused place before the second one seen comes back (the least used first).
  game_->TakeIngredient(game_->FindPlace("c1_dol")->GetIngredient());
  Orders().PlanBonuses();
  EXPECT_EQ(Coins(), (V{"c2_dol", "c3_money1", "c4_money1", "c5_money1", "c6_money2", "c7_money2"}));
  // The next plan holds them to the sub-level's two again.
  game_->TakeIngredient(game_->FindPlace("c2_dol")->GetIngredient());
  game_->TakeIngredient(game_->FindPlace("c3_money1")->GetIngredient());
  Orders().PlanBonuses();
  EXPECT_EQ(Coins(), (V{"c4_money1", "c5_money1"}));
}

TEST_F(Planning, APlaceAScriptShowedStaysWhenAPlanWouldHideIt) {
  game_->StartLevel(kFirstSubLevel, 0, 150, 3);
  game_->ShowPlace("c7_money2");
  game_->StartLevel(kSecondSubLevel, 0, 150, 3);  // the flag outlives the day
  EXPECT_EQ(Coins(), (std::vector<std::string>{"c1_dol", "c2_dol", "c7_money2"}));
}

TEST_F(Planning, BonusesShowTheLeastUsedKindsUpToTheSubLevelsLimit) {
  game_->StartLevel(kFirstSubLevel, 0, 150, 3);
  ASSERT_TRUE(Bonuses().empty());
  game_->FindPlace("pen")->spawnCount = 3;  // worn out: passed over
  game_->FindPlace("magn")->spawnCount = 1;
  TPlacePlan plan;
  Orders().PlanBonusItems(plan);
  EXPECT_EQ(Ids(plan.show), (std::vector<std::string>{"kompas", "prize"}));
  CarryOut(*game_, plan);
  plan = TPlacePlan();
  Orders().PlanBonusItems(plan);
  EXPECT_TRUE(plan.show.empty());

  game_->StartLevel(kSecondSubLevel, 0, 150, 3);
  game_->HidePlace("kompas");
  game_->HidePlace("prize");
  Shown(*game_->FindPlace("candy"));
  plan = TPlacePlan();
  Orders().PlanBonusItems(plan);
  EXPECT_TRUE(plan.show.empty());  // one on the table is the limit
}

TEST_F(Planning, AnItemIsServedByOnePlaceOfAnyOfItsTypesTheSurplusGoes) {
  game_->StartLevel(kSecondSubLevel, 0, 150, 3);
  TPlacePlan plan;
  bool covered = false;
  Orders().PlanIngredient("tomato", covered, plan);
  Orders().PlanIngredient("lettuce", covered, plan);
  EXPECT_TRUE(plan.show.empty());
  EXPECT_EQ(Ids(plan.hide), (std::vector<std::string>{"tomato_b", "lettuce"}));

  // On the first sub-level the surplus stays; an empty first place is shown.
  game_->StartLevel(kFirstSubLevel, 0, 150, 3);
  game_->HidePlace("tomato_a");
  plan = TPlacePlan();
  covered = false;
  Orders().PlanIngredient("tomato", covered, plan);
  Orders().PlanIngredient("lettuce", covered, plan);
  EXPECT_EQ(Ids(plan.show), (std::vector<std::string>{"tomato_a"}));
  EXPECT_TRUE(plan.hide.empty());
}

TEST_F(Planning, ATableDishIsKeptOnceInFourOrders) {
  struct TCase {
    int customers, mark;
    std::vector<std::string> show, hide;
    int markAfter;
  };
  // Order counts 5 and 8 (the day's customers and one), on a day without a filter of
  // its own, where nothing keeps the planning from showing the dish places.
  const int unfiltered = 7;
  const TCase cases[] = {{4, 0, {"salad_a"}, {}, 5}, {7, 5, {}, {"salad_a", "salad_b"}, 5}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.customers);
    game_->StartLevel(unfiltered, 0, 150, c.customers);
    Orders().RefillOrders();
    ASSERT_EQ(Orders().GetOrderCount(), c.customers + 1);
    Orders().dishMark = c.mark;
    TPlacePlan plan;
    Orders().PlanDish("salad", plan);
    EXPECT_EQ(Ids(plan.show), c.show);
    EXPECT_EQ(Ids(plan.hide), c.hide);
    EXPECT_EQ(Orders().dishMark, c.markAfter);
    const size_t objects = game_->GetTableObjects().size();
    CarryOut(*game_, plan);  // the dish kept is not spawned twice
    EXPECT_EQ(game_->GetTableObjects().size(), objects);
  }
}

TEST_F(Planning, OpeningAnOrderPlansItsIngredientsBonusesAndFillers) {
  game_->StartLevel(2, 0, 150, 3);
  game_->HidePlace("bread");
  Orders().RefillOrders();
  Run(2.1f);  // the first card opens: a sandwich
  COrder* order = Card(0);
  ASSERT_NE(order, nullptr);
  ASSERT_EQ(order->GetTemplate()->name, "sandwich");
  EXPECT_TRUE(IsVisible(*game_, "bread"));      // needed again
  EXPECT_EQ(Bonuses().size(), 1u);              // the limit of the sub-level
  EXPECT_FALSE(IsVisible(*game_, "tomato_b"));  // surplus
}

// Two open cards need bread and the table shows one: when the first takes it, the bread
// comes back for the second within the frame, as it could never be served otherwise. A
// card that is closed gets its plan when it opens, as before.
// Mends: a needed ingredient stayed off the table until the next pick.
TEST_F(Planning, AnIngredientTakenComesBackWhileAnotherOpenCardNeedsIt) {
  for (const bool secondOpen : {true, false}) {
    SCOPED_TRACE(secondOpen ? "second card open" : "second card closed");
    game_->StartLevel(kFirstSubLevel, 0, 150, 2);  // two sandwiches
    Orders().RefillOrders();
    Run(2.1f);
    COrder* first = Card(0);
    COrder* second = Card(1);
    ASSERT_TRUE(first && second);
    if (secondOpen && second->GetStateValue() == TOrderState::kClosed) second->Open();
    if (!secondOpen && second->GetStateValue() != TOrderState::kClosed) second->Close();
    Run(1.0f);
    ASSERT_EQ(first->GetStateValue(), TOrderState::kOpen);
    ASSERT_EQ(second->GetStateValue() != TOrderState::kClosed, secondOpen);
    ASSERT_TRUE(first->HasFreeItemFor("bread") && second->HasFreeItemFor("bread"));
    ASSERT_TRUE(IsVisible(*game_, "bread"));

    const std::optional<TPoint> at = PointOn(*game_->FindPlace("bread")->GetIngredient());
    ASSERT_TRUE(at);
    game_->OnMouseDown(*at);
    ASSERT_FALSE(first->HasFreeItemFor("bread"));  // its bread is on the way
    game_->Update(0.02f);
    EXPECT_EQ(IsVisible(*game_, "bread"), secondOpen);
  }
}

}  // namespace
