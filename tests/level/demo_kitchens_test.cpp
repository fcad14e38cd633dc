// The demo restaurants' kitchens as a day loads them: every dish is made from foods on
// that table, each cooking step cooks only foods the card asked for before it, every
// card, ingredient and table picture exists, each day serves at least two of the dishes,
// the saloon cooks none of Joe's, no food slot of the table empties as a day's first
// cards open, and a relaxed day's guests wait with their patience bars full.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "engine/xml/xml_reads.h"
#include "game/level/bonus_names.h"
#include "game/level/game.h"
#include "game/level/orders/order.h"
#include "game/level/orders/order_templates.h"
#include "game/level/place.h"
#include "tests/level/cook_day_fixture.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

class DemoKitchens : public level_test::CookDay {
 protected:
  static bool AssetExists(const std::string& path) {
    return fs::exists(testing_support::SourceDir() / "assets" / (path + ".png"));
  }
};

TEST_F(DemoKitchens, EveryDishIsMadeFromTheTablesFoodsAndTheSaloonCooksItsOwn) {
  const struct {
    const char* level;
    int days;
  } kitchens[] = {{"joe", 3}, {"western", 2}};
  std::set<std::string> dishesOf[2];
  for (size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(kitchens[k].level);
    level_test::FakeDayHost host;
    host.location = kitchens[k].level;
    CGame game;
    game.LoadLevel(kitchens[k].level, &host);
    std::set<std::string> onTable;
    for (const auto& place : game.GetPlaces()) {
      onTable.insert(place->GetType());
      EXPECT_NE(place->GetTextureName(), "") << place->GetId();
    }
    const auto& dishes = game.GetOrderManager().GetTemplates();
    ASSERT_GE(dishes.size(), 3u);
    for (const auto& dish : dishes) {
      SCOPED_TRACE(dish->name);
      dishesOf[k].insert(dish->name);
      EXPECT_TRUE(AssetExists("orders/orders/" + dish->icon));
      // What the card has asked for since its last cooking step: an appliance's
      // picture shows what goes into it, so each of those foods must have been asked for
      // first, or the card goes straight to the appliance past foods the player never put in.
      std::set<std::string> askedSinceLastStep;
      for (const CTemplate_Item* item : dish->items) {
        if (auto* step = CastByTag<CTemplate_Proc>(item)) {
          EXPECT_TRUE(AssetExists("anim/" + step->name)) << step->name;
          for (const std::string& type : step->types) {
            EXPECT_TRUE(onTable.count(type)) << type;
            EXPECT_TRUE(AssetExists("icons/" + type)) << type;
            EXPECT_TRUE(askedSinceLastStep.count(type))
                << step->name << " cooks " << type << ", never asked for before it";
          }
          askedSinceLastStep.clear();
        } else if (auto* food = CastByTag<CTemplate_Ingr>(item)) {
          EXPECT_TRUE(onTable.count(food->types.front())) << food->types.front();
          EXPECT_TRUE(AssetExists("icons/" + food->icon)) << food->icon;
          askedSinceLastStep.insert(food->types.begin(), food->types.end());
        }
      }
    }
    for (int day = 0; day < kitchens[k].days; ++day) {
      SCOPED_TRACE(day);
      game.StartLevel(day, 0, 100, 3);
      ASSERT_TRUE(game.HasOrderFilter());
      int served = 0;
      for (const auto& dish : dishes) served += game.IsOrderFiltered(dish->name) ? 0 : 1;
      EXPECT_GE(served, 2);
    }
  }
  for (const std::string& dish : dishesOf[1]) EXPECT_EQ(dishesOf[0].count(dish), 0u) << dish;
}

// Every food slot holds its food when a day has started and its first cards have opened,
// on every day of both restaurants: a slot the cards' planning empties before the player
// has taken anything reads as a food the kitchen has run out of.
TEST_F(DemoKitchens, EveryFoodSlotIsFullOnceADaysFirstCardsHaveOpened) {
  const struct {
    const char* level;
    int days;
  } kitchens[] = {{"joe", 3}, {"western", 2}};
  for (const auto& kitchen : kitchens) {
    for (int day = 0; day < kitchen.days; ++day) {
      SCOPED_TRACE(std::string(kitchen.level) + " day " + std::to_string(day + 1));
      level_test::FakeDayHost host;
      host.location = kitchen.level;
      CGame game;
      game.LoadLevel(kitchen.level, &host);
      game.StartLevel(day, 0, 150, 6);
      game.GetOrderManager().RefillOrders();
      for (int frame = 0; frame < 300; ++frame) game.Update(0.02f);  // the cards open, fades end
      std::set<std::string> dishes;
      for (const auto& dish : game.GetOrderManager().GetTemplates()) dishes.insert(dish->name);
      for (const auto& place : game.GetPlaces()) {
        if (IsPickupName(place->GetType()) || dishes.count(place->GetType())) continue;
        EXPECT_TRUE(place->IsVisible()) << "the " << place->GetId() << " slot is empty";
      }
    }
  }
}

// The relaxed game has no clock: a card's patience bar never drains there, so a bar that
// starts part empty stays so the whole day and reads as a clock stopped half way. Every
// day of the relaxed map, with its tile's settings, gives every card a full bar.
TEST_F(DemoKitchens, EveryRelaxedDaysCardsStartWithAFullPatienceBar) {
  ASSERT_NE(GetGameMode(), "timed");
  TXmlNode file;
  ASSERT_TRUE(TXmlNode::LoadXml("maps/brooklin/map.xml", file));
  int days = 0;
  for (TXmlNode& map : ChildElements(file, "MAP"))
    for (TXmlNode& location : ChildElements(map, "LOCATION"))
      for (TXmlNode& day : ChildElements(location, "SUBLEVEL")) {
        const std::string id = day.GetAttribute("id");
        SCOPED_TRACE(id);
        ++days;
        level_test::FakeDayHost host;
        host.location = day.GetAttribute("level");
        host.tile.id = id;
        host.tile.clientType = IntAttribute(day, "client_type");
        CGame game;
        game.LoadLevel(host.location, &host);
        game.StartLevel(IntAttribute(day, "sub"), 0, IntAttribute(day, "goal"), IntAttribute(day, "people"));
        COrderManager& manager = game.GetOrderManager();
        for (int guest = 0; guest < 12; ++guest)
          for (const auto& dish : manager.GetTemplates()) {
            if (game.IsOrderFiltered(dish->name)) continue;
            COrder card(&manager, dish.get(), 0, 0);
            const float bar = card.GetAnimator().GetHandleFloat("degree.h");
            EXPECT_EQ(bar, 1.0f) << "guest " << guest + 1 << "'s " << dish->name << " card starts with its bar at "
                                 << bar;
          }
      }
  EXPECT_EQ(days, 5);
}

}  // namespace
