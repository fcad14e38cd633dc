// Reading a level's "orders.xml": dishes and their shared ingredient templates, the
// appliance steps, filters, portraits, the number of cells and the starting order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/asset_path.h"
#include "engine/assets/texture_pool.h"
#include "engine/xml/xml_node.h"
#include "game/level/day_makers.h"
#include "game/level/day_tutorial.h"
#include "game/level/game.h"
#include "game/level/orders/order_manager.h"
#include "game/level/orders/proc_popup.h"
#include "platform/runtime/log.h"
#include "tests/anim/readback_fixture.h"

namespace {

class OrdersFile : public anim_test::ReadbackTest {
 protected:
  void SetUp() override {
    ReadbackTest::SetUp();
    if (IsSkipped()) return;
    SetLogSink([this](LogLevel level, const std::string& text) {
      if (level == LogLevel::Error) errors_.push_back(text);
    });
    game_ = std::make_unique<CGame>();
  }
  void TearDown() override {
    game_.reset();
    SetLogSink(nullptr);
    ReadbackTest::TearDown();
  }
  COrderManager& Load(const std::string& body) {
    Assets().Write("assets/levels/t/orders.xml", body);
    COrderManager& orders = game_->GetOrderManager();
    orders.LoadOrders("levels/t/");
    return orders;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& dish : game_->GetOrderManager().GetTemplates()) names.push_back(dish->name);
    return names;
  }

  std::unique_ptr<CGame> game_;
  std::vector<std::string> errors_;
};

TEST_F(OrdersFile, DishesShareTheFirstIngredientTemplateAndOwnTheirSteps) {
  game_->GetRandom().Script({9000, 100});  // keys 90 and 1 for the two dishes without priority
  COrderManager& orders = Load(R"(
<FILTER><ORD type="late"/><ORD type="early"/></FILTER>
<FOTO name="mira"/><FOTO name="otto"/>
<PROC type="griddle" time="5"/>
<PROC type="griddle" time="9"/>
<ORDER name="late" icon="late">
  <INGR type="tomato" iicon="red"><TYPE id="cherry"/></INGR>
  <PROC type="griddle"><INGR type="tomato"/><INGR type="egg"/></PROC>
  <PROC type="tomato"/>
  <COLLECTOR type="eggs"/>
</ORDER>
<ORDER name="early" icon="early"><INGR type="tomato" iicon="green"/></ORDER>
<ORDER name="first" icon="first" prior="0"><INGR type="egg"/></ORDER>
)");
  // prior="0" is a priority; then the random keys; every key is 0 afterwards.
  EXPECT_EQ(Names(), (std::vector<std::string>{"first", "early", "late"}));
  for (const auto& dish : orders.GetTemplates()) EXPECT_EQ(dish->key, 0);

  const OrderTemplate& late = *orders.GetTemplates()[2];
  const OrderTemplate& early = *orders.GetTemplates()[1];
  ASSERT_EQ(late.items.size(), 3u);  // the step naming an ingredient template is dropped
  auto* tomato = CastByTag<CTemplate_Ingr>(late.items[0]);
  ASSERT_NE(tomato, nullptr);
  EXPECT_EQ(early.items[0], late.items[0]);  // shared, with the first icon
  EXPECT_EQ(tomato->icon, "red");
  EXPECT_EQ(tomato->types, (std::vector<std::string>{"tomato", "cherry"}));
  auto* step = CastByTag<CTemplate_Proc>(late.items[1]);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->time, 5);  // the first definition stays
  EXPECT_EQ(step->types, (std::vector<std::string>{"tomato", "egg"}));
  auto* eggs = CastByTag<CTemplate_Collector>(late.items[2]);
  ASSERT_NE(eggs, nullptr);
  EXPECT_TRUE(eggs->types.empty());  // a collector without TYPE accepts nothing
  EXPECT_TRUE(late.UsesType("cherry"));
  EXPECT_FALSE(late.UsesType("griddle"));

  // Every top-level step gives the appliance pop-up an entry, a repeated one too.
  EXPECT_EQ(orders.GetPopup()->GetEntries().size(), 2u);
  EXPECT_TRUE(game_->HasOrderFilter());
  EXPECT_EQ(orders.NextPortrait(), "icons/mira");
  EXPECT_EQ(orders.NextPortrait(), "icons/otto");
  EXPECT_EQ(orders.NextPortrait(), "icons/mira");
  EXPECT_TRUE(errors_.empty());  // the step naming no appliance goes silently
}

TEST_F(OrdersFile, DishAndCollectorIconsArePreloadedByTheirOwnNames) {
  for (const char* picture : {"assets/plate.png", "assets/basket.png"})
    Assets().Png(picture, 4, 4, [](int, int) -> uint32_t { return 0xFFFFFFFFu; });
  Load(R"(<ORDER name="d" icon="plate"><COLLECTOR type="eggs" icon="basket"/></ORDER>)");
  TTexturePool* pool = game_->GetTexturePool();
  ASSERT_NE(pool, nullptr);
  EXPECT_NE(pool->Find(TexturePathFor("plate")), nullptr);
  EXPECT_NE(pool->Find(TexturePathFor("basket")), nullptr);
}

TEST_F(OrdersFile, TheCellCountAndTheFirstDelays) {
  const struct {
    const char* element;
    int cells;
    bool logged;
  } cases[] = {
      {R"(<ORDER_COUNT count="2.9"/>)", 2, false},
      {R"(<ORDER_COUNT/>)", 0, false},
      {R"(<ORDER_COUNT count="0"/>)", 0, false},
      {R"(<ORDER_COUNT count="many"/>)", 0, false},
      // Mends: an absurd count made as many cells, and the day start hung building them.
      {R"(<ORDER_COUNT count="5000"/>)", 8, true},
      {"<FILTER/>", 3, false},
  };
  for (const auto& c : cases) {
    game_ = std::make_unique<CGame>();
    errors_.clear();
    COrderManager& orders = Load(c.element);
    EXPECT_EQ(orders.GetCellCount(), c.cells) << c.element;
    EXPECT_EQ(!errors_.empty(), c.logged) << c.element;
  }
  std::vector<float> delays;
  for (const auto& cell : game_->GetOrderManager().GetCells()) delays.push_back(cell->delay);
  EXPECT_EQ(delays, (std::vector<float>{0.001f, 1.0f, 2.0f}));
}

TEST_F(OrdersFile, AMissingFileLeavesNoDishesAndThreeEmptyCells) {
  COrderManager& orders = game_->GetOrderManager();
  orders.LoadOrders("levels/none/");
  EXPECT_TRUE(orders.GetTemplates().empty());
  EXPECT_EQ(orders.GetCellCount(), 3);
  EXPECT_EQ(orders.NextPortrait(), "");  // no portrait to show
  EXPECT_EQ(orders.ChooseOrderTemplate(), nullptr);
  EXPECT_FALSE(errors_.empty());
}

TEST_F(OrdersFile, ATutorialIsMadeThroughTheScreensMakerForEachLevelWithoutItsKey) {
  std::vector<std::string> made;
  game_->GetOrderManager().SetTutorialMaker([&](const std::string& level, TXmlNode&) { made.push_back(level); });
  Load(R"(<TUTORIAL level="joe_1"><STAGE/></TUTORIAL><TUTORIAL level="joe_2"/>)");
  EXPECT_EQ(made, (std::vector<std::string>{"joe_1", "joe_2"}));  // no player has seen them
}

// Through the screen's own maker: a level's first tutorial stays, a second one for the
// same level is dropped.
TEST_F(OrdersFile, ALevelKeepsItsFirstTutorial) {
  class NamedTutorial : public IDayTutorial {
   public:
    explicit NamedTutorial(std::string name) : name(std::move(name)) {}
    void Update() override {}
    std::string name;
  };
  const TDayMakers saved = GetDayMakers();
  TDayMakers makers = saved;
  makers.makeTutorial = [](CGame&, TXmlNode& tutorial) -> IDayTutorial* {
    return new NamedTutorial(tutorial.GetAttribute("name"));
  };
  InstallDayMakers(makers);
  Load(R"(<TUTORIAL level="joe_1" name="first"/><TUTORIAL level="joe_1" name="second"/>
<TUTORIAL level="joe_2" name="other"/>)");
  InstallDayMakers(saved);
  const auto name = [&](const char* level) {
    auto* tutorial = dynamic_cast<NamedTutorial*>(game_->GetLevelTutorial(level));
    return tutorial ? tutorial->name : std::string("none");
  };
  EXPECT_EQ(name("joe_1"), "first");
  EXPECT_EQ(name("joe_2"), "other");
}

}  // namespace
