// The tools panel: the shop (buying, short money, restored purchases and the open
// state), the rack's presses, and the tool places' wear.

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "anim/models/common_handle.h"
#include "anim/models/sprite_anim_model.h"
#include "anim/models/text_model.h"
#include "engine/assets/batch.h"
#include "engine/settings/game_progress.h"
#include "engine/settings/money_limit.h"
#include "engine/xml/xml_node.h"
#include "game/quest/tools/tool_item.h"
#include "game/quest/tools/tool_place.h"
#include "game/quest/tools/tools_content.h"
#include "game/quest/tools/tools_panel.h"
#include "game/world/entity.h"
#include "game/world/view.h"
#include "tests/anim/xml_text.h"
#include "tests/quest/panel_fixture.h"
#include "tests/support/test_support.h"

namespace {

using quest_test::PanelTest;

class CShopQuest : public CQuest {
 public:
  using CQuest::CQuest;
  void ShowNoMoney() override { ++noMoney; }
  ICollectPanel* GetToolsContent() const override { return tools ? &tools->GetTools() : nullptr; }
  bool IsToolsPanelShown() const override { return tools && tools->IsShown(); }
  int noMoney = 0;
  CToolsPanel* tools = nullptr;
};

class ToolsTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    if (IsSkipped()) return;
    for (const char* file : {"effects/tools_move.xml", "effects/entity_show.xml", "tools/batch_1.png"})
      Assets().Write(std::string("assets/") + file,
                     testing_support::ReadFile(testing_support::SourceDir() / "assets" / file));
    for (const char* file : {"page0.png", "batch.xml", "layers.xml"})
      Assets().Write(std::string("assets/quests/quest_panel/tools/") + file,
                     testing_support::ReadFile(testing_support::SourceDir() / "assets/tools" / file));
    progress_ = StartGameProgress(settings_);
  }
  void TearDown() override {
    panel_.reset();
    PanelTest::TearDown();
  }

  // The location with its scene "room" (holding the entities given) and the tools view, and a tools panel loaded
  // from the shop's TOOLS element.
  CToolsContent& LoadShop(const std::string& tools = kTools, const std::string& roomEntities = "",
                          bool withToolsView = true) {
    Assets().Write("assets/quests/quest_panel/panel.xml",
                   R"(<QUEST><VIEW name="room" type="base" tex="back">)" + roomEntities +
                       R"(</VIEW><VIEW name="tools" type="base" tex="background"/></QUEST>)");
    location_ = std::make_unique<CShopQuest>();
    location_->LoadQuest("panel");
    quest_ = static_cast<CShopQuest*>(location_.get());
    panel_ = std::make_unique<CToolsPanel>(quest_, withToolsView ? quest_->GetView("tools") : nullptr);
    quest_->tools = panel_.get();
    TXmlNode document;
    anim_test::ParseXmlText(tools, document);
    auto element = quest_test::ChildCopy(document, "TOOLS");
    panel_->GetTools().LoadTasks(*element);
    return panel_->GetTools();
  }
  // The brush's third worn pictures (copies of the second) in the test's tools atlas.
  void AddWearLevel3() {
    const std::filesystem::path folder = "assets/quests/quest_panel/tools/";
    auto add = [&](const std::string& file, const std::string& close, const std::vector<std::string>& lines) {
      std::string text = testing_support::ReadFile(testing_support::SourceDir() / "assets/tools" / file);
      std::string extra;
      for (const std::string& line : lines) extra += line + "\n";
      text.insert(close.empty() ? text.size() : text.find(close), extra);
      Assets().Write((folder / file).string(), text);
    };
    const std::string batch = testing_support::ReadFile(testing_support::SourceDir() / "assets/tools/batch.xml");
    auto itemLine = [&](const std::string& id) {
      const size_t at = batch.find("<ITEM id=\"" + id + "_2\"");
      std::string line = batch.substr(at, batch.find('\n', at) - at);
      line.replace(line.find("_2\""), 3, "_3\"");
      return line;
    };
    add("batch.xml", "</BATCH>", {itemLine("brush"), itemLine("brush_ent")});
    add("layers.xml", "",
        {R"(<LAYER tex="brush_3" x="14" y="16" w="70" h="50"/>)",
         R"(<LAYER tex="brush_ent_3" x="14" y="10" w="87" h="62"/>)"});
  }
  CEntity* BuyFirst(CToolsContent& shop) {
    shop.Items().front()->BuyTool("buy");
    return shop.Places().empty() ? nullptr : Tool(shop, 0);
  }
  // The first tool bought and taken from its place into the hand; null when that fails.
  CEntity* BuyAndHold(CToolsContent& shop) {
    progress_->mMoney = 500.0f;
    CEntity* tool = BuyFirst(shop);
    if (!tool) return nullptr;
    CToolPlace& place = *shop.Places().front();
    if (!place.OnMouseDown(place.GetPos())) return nullptr;
    return quest_->GetHand() == tool ? tool : nullptr;
  }
  void RunEffectsOut() {
    for (int frame = 0; frame < 600 && quest_->Effects().Size() > 0; ++frame) quest_->Effects().Update(0.05f);
  }
  CEntity* Tool(CToolsContent& shop, size_t place) {
    if (place >= shop.Places().size() || shop.Places()[place]->Items().empty()) return nullptr;
    return shop.Places()[place]->Items().front()->entity.Get();
  }

  static constexpr const char* kTools = R"(<TOOLS>
  <TOOL><ENTITY id="brush" defModel="brush" type="14" price="120" i="1" j="2" heal="10"/></TOOL>
  <TOOL><ENTITY id="broom" defModel="broom" type="10" price="-5" i="0" j="1" heal="10"/></TOOL></TOOLS>)";

  TGameProgress* progress_ = nullptr;
  CShopQuest* quest_ = nullptr;
  std::unique_ptr<CToolsPanel> panel_;
};

// Mends: a "nan" or "1e30" price reached an integer cast.
TEST_F(ToolsTest, APriceIsAWholeAmountFromNothingToTheMoneyLimitAndADamagedOneIsLogged) {
  struct Case {
    const char* price;
    int32_t read;
    bool logged;
  };
  const Case cases[] = {
      {.price = "120", .read = 120, .logged = false}, {.price = "12.7", .read = 12, .logged = false},
      {.price = "-5", .read = 0, .logged = true},     {.price = "abc", .read = 0, .logged = true},
      {.price = "nan", .read = 0, .logged = true},    {.price = "1e30", .read = kMoneyLimit, .logged = true},
  };
  std::string tools = "<TOOLS>";
  for (const Case& c : cases)
    tools += std::string(R"(<TOOL><ENTITY id="brush" defModel="brush" type="14" i="1" j="2" heal="10" price=")") +
             c.price + R"("/></TOOL>)";
  CToolsContent& shop = LoadShop(tools + "</TOOLS>");
  ASSERT_EQ(shop.Items().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].price);
    testing_support::LogCapture log;
    EXPECT_EQ(shop.Items()[i]->GetPrice(), cases[i].read);
    EXPECT_EQ(!log.errors().empty(), cases[i].logged);
  }
}

TEST_F(ToolsTest, BuyingPaysThePriceAndPutsTheToolOnItsRackCell) {
  CToolsContent& shop = LoadShop();
  ASSERT_EQ(shop.Items().size(), 2u);
  EXPECT_EQ(shop.Items()[0]->GetName(), "brush:brush");
  EXPECT_EQ(shop.Items()[1]->GetPrice(), 0);  // a negative price would pay the player

  progress_->mMoney = 119.0f;
  shop.Items().front()->BuyTool("buy");
  EXPECT_EQ(quest_->noMoney, 1);
  EXPECT_TRUE(shop.Places().empty());
  EXPECT_FLOAT_EQ(progress_->mMoney, 119.0f);

  progress_->mMoney = 120.0f;
  CEntity* brush = BuyFirst(shop);
  ASSERT_NE(brush, nullptr);
  EXPECT_FLOAT_EQ(progress_->mMoney, 0.0f);
  EXPECT_FALSE(shop.Items().front()->IsVisible());
  EXPECT_EQ(brush->GetValue("type"), "4");  // 14 keeps its last digit
  EXPECT_EQ(brush->GetValue("tool_id"), "brush:brush");
  EXPECT_EQ(brush->GetLocation(), kEntityInTools);
  const CToolPlace& place = *shop.Places().front();
  EXPECT_EQ(place.GetName(), "brush:brush");
  // Row 1, column 2: the card centred on (197 * 2 + 103, 72 + 42).
  EXPECT_EQ(place.GetPos().x, 497);
  EXPECT_EQ(place.GetPos().y, 114);

  shop.Items()[1]->BuyTool("buy");
  ASSERT_EQ(shop.Places().size(), 2u);
  EXPECT_EQ(Tool(shop, 1)->GetValue("type"), "10");
}

TEST_F(ToolsTest, APurchaseRefusedForWantOfAToolsViewKeepsThePlayersMoney) {
  CToolsContent& shop = LoadShop(kTools, "", false);
  progress_->mMoney = 500.0f;
  testing_support::LogCapture log;
  shop.Items().front()->BuyTool("buy");
  EXPECT_FALSE(log.errors().empty());
  EXPECT_FLOAT_EQ(progress_->mMoney, 500.0f);
  EXPECT_TRUE(shop.Places().empty());
  EXPECT_TRUE(shop.Items().front()->IsVisible());
}

// The item's pictures hang on its "pos" handle, and its buy button shows the tool's
// pressed picture on the main picture; the list passes no pointer moves to the items.
TEST_F(ToolsTest, AShopItemIsLaidOutAroundItsPosHandleAndItsButtonShowsItsStates) {
  CToolsContent& shop = LoadShop();
  CToolItem& item = *shop.Items().front();
  CAnimator& animator = item.GetAnimator();
  // The brush's picture (14, 16, 70 x 50) and its name and price places under 86..190.
  EXPECT_EQ(item.GetBox(), TRect(14, 12, 190, 70));
  EXPECT_EQ(animator.GetHandleVector("pos.h"), TVec2(102.0f, 41.0f));
  EXPECT_EQ(animator.GetHandleVector("brush.pos"), TVec2(49.0f, 41.0f));
  EXPECT_EQ(animator.GetHandleVector("_brush.pos"), TVec2(138.0f, 27.0f));
  // The name's box is 160 x 35, the price's 140 x 35, whatever their places measure.
  std::vector<std::pair<int, int>> boxes;
  for (CHandle* model : animator.Models())
    if (auto* text = CastByTag<CText>(model)) boxes.emplace_back(text->Style().boxWidth, text->Style().boxHeight);
  EXPECT_EQ(boxes, (std::vector<std::pair<int, int>>{{160, 35}, {140, 35}}));

  auto* pos = CastByTag<CCommonVectorHandle>(animator.GetModel("pos"));
  ASSERT_NE(pos, nullptr);
  pos->h.SetValue(TVec2(112.0f, 51.0f));
  animator.Update(0.0f);
  EXPECT_EQ(animator.GetHandleVector("brush.pos"), TVec2(59.0f, 51.0f));
  EXPECT_EQ(animator.GetHandleVector("__brush.pos"), TVec2(148.0f, 66.0f));
  pos->h.SetValue(TVec2(102.0f, 41.0f));
  animator.Update(0.0f);

  auto* main = CastByTag<CSpriteAnimModel>(animator.GetModel("brush"));
  ASSERT_NE(main, nullptr);
  TBatch* atlas = quest_->GetBatch("tools");
  auto shows = [&](const char* picture) {
    const TBatchItem* wanted = atlas->FindItem(picture);
    return wanted && main->GetSprite()->GetSourceRect() == wanted->rect;
  };
  ASSERT_NE(atlas->FindItem("brush")->rect, atlas->FindItem("brush_move")->rect);
  EXPECT_TRUE(shows("brush"));
  const TPoint on(40, 40), off(400, 300);
  shop.OnMouseMove(on);
  EXPECT_TRUE(shows("brush"));
  EXPECT_TRUE(item.GetBuyButton().OnMouseDown(on));
  EXPECT_TRUE(shows("brush_down"));
  EXPECT_FALSE(item.GetBuyButton().OnMouseUp(off));
  shop.OnMouseMove(off);
  EXPECT_TRUE(shows("brush"));
  EXPECT_FLOAT_EQ(main->trans.GetValue(), 0.5f);  // on offer: half seen
}

// A build handing the tools on: the rack's tools and their view follow it and their
// scripts call its functions, not those of the build that had them before; they stay out
// of its scene, which would save them as its own.
TEST_F(ToolsTest, HandedToAnotherQuestAToolScriptCallsThatQuestsFunctions) {
  CToolsContent& shop = LoadShop(R"(<TOOLS><TOOL><SCRIPT content="function Ask() return GetValue('sign', 'from') end"/>
    <ENTITY id="brush" defModel="brush" type="1" price="10" i="0" j="0" heal="10"/></TOOL></TOOLS>)",
                                 quest_test::SmallEntity("sign"));
  progress_->mMoney = 500.0f;
  CEntity* brush = BuyFirst(shop);
  ASSERT_NE(brush, nullptr);
  ASSERT_NE(brush->GetScript(), nullptr);
  auto ask = [&] { return brush->GetScript()->CallHook("Ask", {}, "no hook"); };
  EXPECT_EQ(ask(), "");  // this quest's sign says nothing

  CQuest other;
  other.LoadQuest("panel");
  ASSERT_NE(other.FindEntity("sign"), nullptr);
  other.FindEntity("sign")->SetValue("from", "other");
  shop.SetQuest(&other);
  EXPECT_EQ(ask(), "other");
  EXPECT_EQ(brush->GetView(), shop.GetToolsView());
  EXPECT_EQ(brush->GetQuest(), &other);
  EXPECT_FALSE(other.GetCurrentView()->Lists(brush));

  shop.SetQuest(quest_);  // back before the other quest goes
  EXPECT_EQ(brush->GetQuest(), quest_);
  EXPECT_EQ(ask(), "");
}

// A tool used in another quest goes back to the rack's tools view: that quest and its
// views can go first, and the panel then still deletes its tool.
TEST_F(ToolsTest, AToolPutBackFromAnotherQuestOutlivesThatQuest) {
  CToolsContent& shop = LoadShop();
  progress_->mMoney = 500.0f;
  CEntity* brush = BuyFirst(shop);
  ASSERT_NE(brush, nullptr);
  auto* other = new CShopQuest;
  other->LoadQuest("panel");
  other->tools = panel_.get();
  OpenWindow(other);
  shop.SetQuest(other);
  CToolPlace& place = *shop.Places().front();
  ASSERT_TRUE(place.OnMouseDown(place.GetPos()));
  ASSERT_EQ(other->GetHand(), brush);
  EXPECT_EQ(brush->GetView(), other->GetCurrentView());
  panel_->MoveIn();
  for (int i = 0; i < 20; ++i) panel_->Update(0.1f);
  ASSERT_TRUE(panel_->IsShown());
  brush->PutBack();
  ASSERT_EQ(brush->GetLocation(), kEntityInTools);
  EXPECT_EQ(brush->GetView(), shop.GetToolsView());

  shop.SetQuest(nullptr);  // the other quest is going
  EXPECT_EQ(place.GetQuest(), nullptr);
  EXPECT_EQ(brush->GetQuest(), nullptr);
  CloseWindow(other);
  GetWindowManager()->Update(0.0f);  // deletes it
  panel_.reset();                    // deletes the tool, which asks its view
}

TEST_F(ToolsTest, TheRackPointOfACell) {
  CToolsContent& shop = LoadShop();
  CEntity* brush = BuyFirst(shop);
  ASSERT_NE(brush, nullptr);
  const TVec2 at = CToolPlace::GetRackPos(*brush, 187.0f, 62.0f);
  EXPECT_FLOAT_EQ(at.x, 403.5f);
  EXPECT_FLOAT_EQ(at.y, 83.0f);
  // A place takes one tool only.
  EXPECT_FALSE(const_cast<CToolPlace&>(*shop.Places().front()).SetTool(brush));
}

TEST_F(ToolsTest, SavedToolsAndTheOpenPanelComeBackInTheFirstFrame) {
  {
    CToolsContent& shop = LoadShop();
    progress_->mMoney = 500.0f;
    CEntity* brush = BuyFirst(shop);
    ASSERT_NE(brush, nullptr);
    brush->SetValue("heal", "7");
    TXmlNode saved("TOOL_PANEL");
    shop.SaveTasks(saved);
    const std::vector<uint8_t> bytes = saved.CopyOut();
    settings_.SetUserBinary("tools", static_cast<uint32_t>(bytes.size()), bytes.data());
    settings_.SetUserString("tools_open", "true");
    panel_.reset();
  }
  CToolsContent& shop = LoadShop();
  ASSERT_EQ(shop.Places().size(), 1u);
  EXPECT_EQ(Tool(shop, 0)->GetValue("heal"), "7");
  EXPECT_FALSE(shop.Items().front()->IsVisible());
  EXPECT_FLOAT_EQ(progress_->mMoney, 380.0f);  // restoring pays nothing
  EXPECT_TRUE(panel_->IsShown());
  EXPECT_EQ(panel_->GetRect().left, CToolsPanel::kOpenLeft);
}

// The saved panel may also stand under another root element: it is read while the
// walk shows it (a kept pointer to the walk's cursor outlived the walk).
TEST_F(ToolsTest, SavedToolsUnderAnotherRootComeBack) {
  {
    CToolsContent& shop = LoadShop();
    progress_->mMoney = 500.0f;
    CEntity* brush = BuyFirst(shop);
    ASSERT_NE(brush, nullptr);
    brush->SetValue("heal", "5");
    TXmlNode saved("SAVED");
    shop.SaveTasks(*saved.AddChild("TOOL_PANEL"));
    const std::vector<uint8_t> bytes = saved.CopyOut();
    settings_.SetUserBinary("tools", static_cast<uint32_t>(bytes.size()), bytes.data());
    panel_.reset();
  }
  CToolsContent& shop = LoadShop();
  ASSERT_EQ(shop.Places().size(), 1u);
  EXPECT_EQ(Tool(shop, 0)->GetValue("heal"), "5");
}

TEST_F(ToolsTest, PressesWhileSlidingAreSwallowedAndAnUntakenPressSendsTheToolHome) {
  CToolsContent& shop = LoadShop();
  progress_->mMoney = 500.0f;
  panel_->MoveIn();
  ASSERT_TRUE(panel_->IsMoving());
  const TRect box = shop.Items().front()->GetBox();
  const TPoint onItem((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  EXPECT_TRUE(shop.OnMouseDown(onItem));
  EXPECT_TRUE(shop.Places().empty());  // swallowed: nothing bought
  for (int i = 0; i < 20; ++i) panel_->Update(0.1f);
  ASSERT_FALSE(panel_->IsMoving());

  // One press buys the tool and, through its new place, puts it into the hand.
  EXPECT_TRUE(shop.OnMouseDown(onItem));
  ASSERT_EQ(shop.Places().size(), 1u);
  CEntity* brush = quest_->GetHand();
  ASSERT_NE(brush, nullptr);
  EXPECT_EQ(brush->GetValue("tool_id"), "brush:brush");

  // Taking the tool closes the panel; a press on no place then sends the tool home, and
  // is still taken.
  EXPECT_FALSE(panel_->IsShown());
  for (int i = 0; i < 20; ++i) panel_->Update(0.1f);
  ASSERT_EQ(brush->GetLocation(), kEntityInHand) << panel_->IsMoving();
  EXPECT_TRUE(shop.OnMouseDown(TPoint(2, 300)));
  EXPECT_EQ(quest_->GetHand(), nullptr);
  EXPECT_EQ(brush->GetLocation(), kEntityFlying);
  RunEffectsOut();
}

TEST_F(ToolsTest, WearMovesTheToolThroughItsPicturesAndAWornOutToolReturnsToTheShop) {
  CToolsContent& shop = LoadShop();
  CEntity* brush = BuyAndHold(shop);
  ASSERT_NE(brush, nullptr);
  CToolPlace& place = *shop.Places().front();
  EXPECT_EQ(place.GetReferenceHeal(), 10);
  EXPECT_EQ(brush->GetModel()->name, "brush_ent");

  brush->SetValue("heal", "0");  // k = 0 / 10 + 1 + 0
  shop.Update(0.0f);
  EXPECT_EQ(brush->GetModel()->name, "brush_ent_1");
  EXPECT_EQ(brush->GetValue("heal"), "10");

  brush->SetValue("immortal", "true");
  brush->SetValue("heal", "4");
  shop.Update(0.0f);
  EXPECT_EQ(brush->GetValue("heal"), "10");  // back at the reference
  brush->SetValue("immortal", "");

  brush->SetValue("heal", "-25");  // k = 2 + 1 + 1 = 4: no such picture
  shop.Update(0.0f);
  EXPECT_TRUE(place.IsWornOut());
  EXPECT_EQ(brush->GetModel()->name, "brush_ent_1");  // nothing else changed
  shop.Update(0.0f);
  EXPECT_TRUE(shop.Places().empty());
  EXPECT_TRUE(shop.Items().front()->IsVisible());
  EXPECT_EQ(quest_->GetHand(), nullptr);  // the recycler has the tool now
  RunEffectsOut();
}

// From a picture without a level, k = |heal / reference| + 1 and the heal left over is
// the reference less |heal % reference|; the shop's atlas gets a third worn brush here.
TEST_F(ToolsTest, WearFromAPictureWithoutLevelGivesTheHealLeftOver) {
  AddWearLevel3();
  struct Case {
    const char* heal;
    const char* picture;
  };
  for (const Case& c : {Case{"-15", "brush_ent_2"}, Case{"-25", "brush_ent_3"}}) {
    panel_.reset();
    CToolsContent& shop = LoadShop();
    CEntity* brush = BuyAndHold(shop);
    ASSERT_NE(brush, nullptr);
    brush->SetValue("heal", c.heal);
    shop.Update(0.0f);
    EXPECT_FALSE(shop.Places().front()->IsWornOut()) << c.heal;
    EXPECT_EQ(brush->GetModel()->name, c.picture) << c.heal;
    EXPECT_EQ(brush->GetValue("heal"), "5") << c.heal;
  }
}

// A damaged save or tools file can hold a heal at the edge of the int range: the wear
// sums then overflowed (a division trap for -2147483648 / -1). The level is so far off
// that there is no such picture: the tool is worn out.
TEST_F(ToolsTest, AHealAtTheEdgeOfTheIntRangeWearsTheToolOut) {
  for (const char* reference : {"1", "-1"}) {
    panel_.reset();
    std::string tools = kTools;
    tools.replace(tools.find("heal=\"10\""), 9, std::string("heal=\"") + reference + "\"");
    CToolsContent& shop = LoadShop(tools);
    CEntity* brush = BuyAndHold(shop);
    ASSERT_NE(brush, nullptr) << reference;
    brush->SetValue("heal", "-1e30");
    shop.Update(0.0f);
    EXPECT_TRUE(shop.Places().front()->IsWornOut()) << reference;
    EXPECT_EQ(brush->GetModel()->name, "brush_ent") << reference;
  }
}

// The level is the one character after the first "_" and the base drops the last two
// characters, whatever they are.
TEST(WearName, ReadsTheCharacterAfterTheFirstUnderscoreAndDropsTheLastTwo) {
  struct Case {
    const char* name;
    const char* base;
    int level;
  };
  for (const Case& c : {Case{"brush", "brush", 0}, Case{"brush_ent", "brush", 0}, Case{"brush_ent_3", "brush", 3},
                        Case{"brush_11", "brush_", 1}, Case{"wet_mop_2", "wet_mop", 0}, Case{"wet_mop", "wet_m", 0},
                        Case{"_", "", 0}}) {
    const TWearName read = ParseWearName(c.name);
    EXPECT_EQ(read.base, c.base) << c.name;
    EXPECT_EQ(read.level, c.level) << c.name;
  }
}

}  // namespace
